/*
 * Checks the hyperlink pieces: fitting a label to its text, building a fallback command line, and
 * OpenURL. OpenURL tries the launcher's URL opener first and the HTML program second. The result
 * codes are as ReportLaunchError words them, and values above 32 mean success. FakeLauncher::Scope
 * installs a recording launcher and puts the old one back when it ends. The About dialog tests
 * check the link's text, geometry, colours and hover timer, and IsolatedDesktop runs the real
 * launcher against handlers the test registers.
 */
#include "AboutDlg.h"
#include "HyperLink.h"
#include "UtilityTestSupport.h"
#include "resource.h"

#include "IsolatedDesktop.h"
#include "ScriptedDialogs.h"
#include "platform/mfc/DialogUnits.h"
#include "platform/mfc/Exceptions.h"
#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>

using namespace mfc;

namespace
{

TEST(FitRectToSize, CentredRightAndLeftRules)
{
    // Half the size difference, with integer division truncating toward zero, is taken from each
    // side. For example, width 100 to 61 gives 39 / 2 = 19, so the result spans 29..91 and is 62
    // wide. Widening to 143 gives -43 / 2 = -21, so it spans -11..131. The top stays fixed unless
    // SS_CENTERIMAGE centres it vertically the same way, as in 16 to 13, which gives 21..35.
    struct Case {
        const char* name;
        FitRect window;
        int width, height;
        DWORD style;
        FitRect fitted;
    } cases[] = {
        {"centred, narrowed", {10, 20, 110, 36}, 61, 13, SS_CENTER, {29, 20, 91, 33}},
        {"centred, widened", {10, 20, 110, 36}, 143, 13, SS_CENTER, {-11, 20, 131, 33}},
        {"centred, even difference", {0, 0, 100, 10}, 60, 10, SS_CENTER, {20, 0, 80, 10}},
        {"right keeps its right edge", {10, 20, 110, 36}, 61, 13, SS_RIGHT, {49, 20, 110, 33}},
        {"centre bit wins over right", {10, 20, 110, 36}, 61, 13, SS_CENTER | SS_RIGHT, {29, 20, 91, 33}},
        {"left keeps its left edge", {10, 20, 110, 36}, 61, 13, SS_LEFT, {10, 20, 71, 33}},
        {"centre image keeps the middle",
         {10, 20, 110, 36},
         61,
         13,
         SS_LEFT | SS_CENTERIMAGE,
         {10, 21, 71, 35}},
        {"centre image, odd", {0, 0, 10, 15}, 10, 10, SS_CENTERIMAGE, {0, 2, 10, 13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitRectToSize(c.window, c.width, c.height, c.style), c.fitted) << c.name;
}

TEST(FallbackCommand, CutAtTheFirstPlaceholder)
{
    // The command is cut at the first %u, %U, %f or %F, and the rest is dropped. A space and the
    // URL are then appended, which is why an input of browser "%u" ends with two spaces. "%%" is
    // not a placeholder, and the quoted "%f" is found before the bare %u.
    struct Case {
        const char* command;
        const char* line;
    } cases[] = {
        {R"(browser "%u")", R"(browser  mailto:a@example.org)"},
        {R"(/usr/bin/web --new "%U" --x "%u")", R"(/usr/bin/web --new  mailto:a@example.org)"},
        {"browser %u --private-window --x", "browser  mailto:a@example.org"},
        {"browser %F", "browser  mailto:a@example.org"},
        {R"(web %u --then "%f")", "web %u --then  mailto:a@example.org"}, // a quoted one counts first
        {"browser", "browser mailto:a@example.org"},
        {"browser --rate 100%% %u", "browser --rate 100%%  mailto:a@example.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FallbackCommandLine(QString::fromUtf8(c.command), "mailto:a@example.org"), c.line)
            << c.command;
}

// Its fields are the openUrl result (opens), the HTML open command (command) and the programs that
// findProgram resolves under /usr/bin (found). It records every opened URL and every started
// argument list.
class FakeLauncher final : public shell::Launcher
{
  public:
    bool opens = false;
    std::optional<QString> command;
    QStringList found{"browser"};
    bool openUrl(const QString& url) override
    {
        opened << url;
        return opens;
    }
    std::optional<QString> htmlOpenCommand() override { return command; }
    QString findProgram(const QString& p) override { return found.contains(p) ? "/usr/bin/" + p : QString(); }
    bool isExecutable(const QString&) override { return true; }
    bool startDetached(const QString& path, const QStringList& args) override
    {
        started << (QStringList{path} + args);
        return true;
    }
    QStringList opened;
    QList<QStringList> started;

    class Scope
    {
      public:
        explicit Scope(FakeLauncher& l) : old_(shell::SetLauncher(&l)) {}
        ~Scope() { shell::SetLauncher(old_); }

      private:
        shell::Launcher* old_;
    };
};

TEST(OpenURL, DesktopHandlerThenTheHtmlProgram)
{
    FakeLauncher l;
    FakeLauncher::Scope s(l);
    l.opens = true;
    // When openUrl succeeds, no program is started.
    EXPECT_GT(OpenURL(u"mailto:a@example.org"), 32);
    EXPECT_TRUE(l.started.isEmpty());

    l.opens = false;
    EXPECT_EQ(OpenURL(u"mailto:a@example.org"), 31); // nothing registered: the handler's result
    // The command is split into a program and arguments: quotes are removed and the arguments
    // after the placeholder are dropped. The URL is passed as one argument, shell characters
    // included.
    l.command = R"(browser --new-window "%u" --ignored)";
    EXPECT_GT(OpenURL(u"mailto:a@example.org;$(reboot) \"x"), 32);
    ASSERT_EQ(l.started.size(), 1);
    // No shell: the URL is one argument as it stands.
    EXPECT_EQ(l.started[0],
              (QStringList{"/usr/bin/browser", "--new-window", "mailto:a@example.org;$(reboot) \"x"}));
    l.command = "missing-program %u";
    // A program that findProgram cannot resolve gives 2, and a command of 600 characters or more
    // falls back to the handler's 31.
    EXPECT_EQ(OpenURL(u"mailto:a@example.org"), 2);
    l.command = "browser " + QString(600, u'x') + " %u"; // longer than the command buffer
    EXPECT_EQ(OpenURL(u"mailto:a@example.org"), 31);
}

TEST(ReportLaunchError, EveryText)
{
    // Each code from 0 to 32 has its own text, and other codes, negative ones included, read
    // "Unknown Error (n) occurred." Every box is a warning with only OK.
    const std::pair<int, const char*> cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    CHyperLink link;
    for (const auto& [code, text] : cases) {
        ScriptedDialogs d;
        d.box([text = text](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, QString("Unable to open hyperlink:\n\n") + text);
            EXPECT_EQ(r.icon, ui::Icon::Warning);
            EXPECT_EQ(r.buttons, ui::Buttons{ui::Button::Ok});
            return ui::Button::Ok;
        });
        ScriptedDialogs::Scope scope(d);
        link.ReportLaunchError(code);
    }
}

class AboutTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dlg.Create();
        label = qobject_cast<QLabel*>(dlg.GetDlgItem(IDC_STATIC_CONTACT_LINK));
    }
    CAboutDlg dlg;
    QLabel* label = nullptr;
};

TEST_F(AboutTest, LinkShowsTheAddressAndOpensMailto)
{
    ASSERT_TRUE(label);
    EXPECT_EQ(dlg.windowTitle(), "About Pellwick");
    EXPECT_EQ(label->text(), QString::fromUtf16(kContactAddress));
    EXPECT_TRUE(label->text().endsWith("@example.org"));
    EXPECT_EQ(dlg.m_link.GetURL().toQString(), "mailto:" + label->text());
    EXPECT_EQ(label->toolTip(), "mailto:" + label->text());
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(label->hasMouseTracking());
    EXPECT_EQ(dlg.m_link.CtlColor(), RGB(0, 0, 238));
    // Narrowed to its text around the centre of its template box.
    QFont underlined = label->font();
    underlined.setUnderline(true);
    const QRect box = MapDialogRect(QRect(42, 58, 114, 8), DialogBaseUnits(dlg.font()));
    const int need = QFontMetrics(underlined).horizontalAdvance(label->text());
    // These are the FitRectToSize rules applied to the label's template box, converted with the
    // dialog's base units and measured with the underlined font.
    EXPECT_EQ(label->width(), box.width() - 2 * ((box.width() - need) / 2));
    EXPECT_LE(std::abs(label->geometry().center().x() - box.center().x()), 1);
    EXPECT_EQ(label->y(), box.y());
}

TEST_F(AboutTest, HoverClickAndVisitedColours)
{
    FakeLauncher l;
    FakeLauncher::Scope s(l);
    CHyperLink& link = dlg.m_link;
    dlg.show();
    QCursor::setPos(label->mapToGlobal(label->rect().center()));
    // Hovering turns the link red, underlines it and starts timer 100. The timer keeps the hover
    // while the cursor stays over the label.
    link.OnMouseMove();
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(link.CtlColor(), RGB(255, 0, 0));
    EXPECT_TRUE(label->font().underline());
    EXPECT_TRUE(link.HasTimer(100));
    link.OnTimer(100); // still over the link
    EXPECT_TRUE(link.IsHovering());

    l.opens = true;
    // A successful click marks the link visited and ends the hover, but the underline stays until
    // a timer tick finds the cursor outside the label. That tick also kills the timer.
    link.OnClicked();
    EXPECT_EQ(l.opened, QStringList{"mailto:" + label->text()});
    EXPECT_TRUE(link.IsVisited());
    EXPECT_FALSE(link.IsHovering());
    EXPECT_EQ(link.CtlColor(), RGB(85, 26, 139));
    EXPECT_TRUE(label->font().underline()); // until the cursor has left
    QCursor::setPos(label->mapToGlobal(QPoint(-50, -50)));
    link.OnTimer(100);
    EXPECT_FALSE(label->font().underline());
    EXPECT_FALSE(link.HasTimer(100));
    EXPECT_EQ(link.CtlColor(), RGB(85, 26, 139));

    // A failed click beeps, reports and forgets the visit.
    l.opens = false;
    ScriptedDialogs d;
    d.box([](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
                          "filename extension.");
        return ui::Button::Ok;
    });
    ScriptedDialogs::Scope scope(d);
    // The launcher fails, so the click reports code 31 and the link turns back to its unvisited
    // colour.
    link.OnClicked();
    EXPECT_FALSE(link.IsVisited());
    EXPECT_EQ(link.CtlColor(), RGB(0, 0, 238));
}

// The about box's link with the desktop's own launcher, on a desktop whose
// handlers the test registers.
class LinkOnATestDesktop : public IsolatedDesktop
{
  protected:
    void SetUp() override
    {
        IsolatedDesktop::SetUp();
        dlg.Create();
    }
    CAboutDlg dlg;
};

TEST_F(LinkOnATestDesktop, AClickSucceedsOnlyWhenAProgramWasStarted)
{
    CHyperLink& link = dlg.m_link;
    const QString url = link.GetURL().toQString();
    ScriptedDialogs d;
    ScriptedDialogs::Scope scope(d);

    // The mail handler's program is missing and nothing opens HTML documents:
    // the handler's result is reported.
    registerApp("mail.desktop", "/no/such/mailer %u", {"x-scheme-handler/mailto"});
    d.box([](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, "Unable to open hyperlink:\n\nThe specified file was not found.");
        EXPECT_EQ(r.icon, ui::Icon::Warning);
        return ui::Button::Ok;
    });
    link.OnClicked();
    EXPECT_FALSE(link.IsVisited());
    EXPECT_TRUE(d.done());

    // Then the program registered for HTML documents takes the URL.
    const QString browser = recordingProgram("web browser/run", "browser-args");
    // The broken mail handler is still registered, yet the HTML program takes the URL and the
    // click counts as a visit.
    registerApp("web.desktop", "\"" + browser + "\" --new \"%u\"", {"text/html"});
    link.OnClicked();
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(recorded("browser-args"), (QStringList{"--new", url}));

    // A mail handler whose program is there, in a folder with a blank.
    unregisterAll();
    const QString mailer = recordingProgram("mail dir/mailer", "mailer-args");
    // The program path contains a blank, so it is quoted in the command.
    registerApp("mailer.desktop", "\"" + mailer + "\" %u", {"x-scheme-handler/mailto"});
    link.OnClicked();
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(recorded("mailer-args"), QStringList{url});
}

TEST(HyperLink, UrlAndTextBeforeSubclassing)
{
    QWidget parent;
    auto* empty = new QLabel(&parent);
    CHyperLink withUrl;
    // A URL set before subclassing fills an empty label. A label that already has text lends that
    // text as the URL.
    withUrl.SetURL(CString(u"https://example.org/"));
    withUrl.SubclassWindow(empty);
    EXPECT_EQ(empty->text(), "https://example.org/"); // an empty text shows the URL
    auto* text = new QLabel("docs@example.org", &parent);
    CHyperLink withText;
    withText.SubclassWindow(text);
    EXPECT_EQ(withText.GetURL().toQString(), "docs@example.org"); // the text is the URL
    withText.SetURL(CString(u"mailto:docs@example.org"));
    EXPECT_EQ(text->text(), "docs@example.org"); // the text stays
    EXPECT_EQ(text->toolTip(), "mailto:docs@example.org");
    // A 1025-character URL makes SetURL throw, but GetURL already returns the new URL.
    EXPECT_THROW(withText.SetURL(CString(QString(1025, u'x'))), CInvalidArgException);
    EXPECT_EQ(withText.GetURL().GetLength(), 1025); // stored before the tooltip refused it
}

} // namespace
