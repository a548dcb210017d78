#pragma once
// The editor's start-up: the application title and the seven windows, created
// in order and owned until the program ends. The first is the main window.
#include "Generator.h"
#include "Kolor.h"
#include "Przekoduj.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "pomoc.h"

#include <memory>

struct QuorvelWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TFKolor> FKolor;
    std::unique_ptr<TFGenerator> FGenerator;
    std::unique_ptr<TFPomoc> FPomoc;
    // The main window is on the screen and the command-line files were opened.
    bool shown = false;
};

// Makes the six windows after the main one (once; StartQuorvel schedules it).
void CreateOtherWindows(QuorvelWindows& w);

// Needs the QApplication. `params` are the command-line files; the settings
// file lies beside `programPath` (the running program's file when empty).
std::unique_ptr<QuorvelWindows> StartQuorvel(const QStringList& params,
                                             const QString& programPath = QString());
