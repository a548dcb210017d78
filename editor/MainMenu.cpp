/*
 * Builds the main window's menus, tool bar and tag-button bar from row tables, tying each item to
 * a TForm1 handler that TForm1::Run runs. buildCommandSurfaces builds the main menu and the
 * window-only keys and collects every key they take into menuKeys. It then builds the pop-up menu
 * and both bars and puts the bars at the top of Panel1. attachEditor must come after it, for each
 * editor, to unbind the editor's standard commands from those keys. Within a menu, access keys are
 * given per level once all its rows exist, and radio items move their mark only through their
 * handlers.
 */
#include "MainMenu.h"

#include "AccessKeys.h"
#include "CommandTable.h"
#include "ImageLists.h"
#include "Unit1.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <vector>

namespace commands
{

namespace
{

// Every command runs through the application's dispatcher, which shows an
// error that escapes it.
void run(TForm1& form, TNotifyEvent handler, QObject* sender) { form.Run(handler, sender); }

// A row with no handler still gets its action, which then does nothing when triggered.
void bindAction(TForm1& form, QAction* action, TNotifyEvent handler)
{
    if (!handler) return;
    QObject::connect(action, &QAction::triggered, &form,
                     [&form, action, handler] { run(form, handler, action); });
}

// One menu level as it is built: its actions and captions, in order, for the
// access keys that are given once the level is complete.
struct Level {
    std::vector<QAction*> actions;
    QStringList captions;
    std::vector<QString> shownKeys; // a key shown beside a caption but run by an earlier item
};

void applyAccessKeys(const Level& level)
{
    // The texts come back in caption order, so texts[i] belongs to actions[i]; separators keep no
    // text.
    const QStringList texts = withAccessKeys(level.captions);
    for (size_t i = 0; i < level.actions.size(); ++i) {
        if (level.actions[i]->isSeparator()) continue;
        QString text = texts[int(i)];
        // After a tab, Qt's menus show the rest as the shortcut column; here that is a key this
        // item does not run.
        if (!level.shownKeys[i].isEmpty()) text += QLatin1Char('\t') + level.shownKeys[i];
        level.actions[i]->setText(text);
    }
}

// The radio items check themselves only through their handlers: the mark a
// click would move at once is put back before the handler runs, so an item
// whose handler changes nothing (no document open) leaves the mark where it was.
class RadioMark : public QObject
{
  public:
    // Parented to the group, it lives and dies with it.
    RadioMark(QActionGroup* group, QMenu* menu) : QObject(group), group_(group)
    {
        // The mark to restore is whichever item is checked when the menu opens.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] { mark_ = group_->checkedAction(); });
    }
    void bind(TForm1& form, QAction* action, TNotifyEvent handler)
    {
        QObject::connect(action, &QAction::triggered, this, [this, &form, action, handler] {
            // This undoes the move the exclusive group just made, so only the handler decides the
            // mark; with no earlier mark nothing is put back.
            if (mark_) mark_->setChecked(true);
            if (handler) run(form, handler, action);
            // Read again after the handler, which may have checked another item.
            mark_ = group_->checkedAction();
        });
    }
    // Called after each radio row's initial check, so a click restores the table's state even when
    // a shortcut fires before the menu was ever opened.
    void remember() { mark_ = group_->checkedAction(); }

  private:
    QActionGroup* group_;
    QPointer<QAction> mark_;
};

// Builds the rows of one menu (a menu bar or a pop-up) and returns the keys
// that its items run.
class MenuBuilder
{
  public:
    explicit MenuBuilder(TForm1& form) : form_(form) {}

    void build(QWidget* top, const std::vector<MenuRow>& rows)
    {
        // parents[n] is the widget that rows of level n go into and levels[n] is its Level; index
        // 0 is the top.
        std::vector<QWidget*> parents{top};
        std::vector<Level*> levels{&levelOf(top)};
        RadioMark* radio = nullptr;
        QActionGroup* group = nullptr;
        for (const MenuRow& row : rows) {
            // Cutting both stacks to level + 1 closes deeper submenus: after File's items at level
            // 1, a level-0 row sets the size back to 1 and lands on the top. A row may be at most
            // one level below the last submenu row, since only a submenu pushes a new entry.
            parents.resize(row.level + 1);
            levels.resize(row.level + 1);
            QWidget* parent = parents.back();
            Level& level = *levels.back();
            const QString caption = QString::fromUtf8(row.caption);
            QAction* action = nullptr;
            switch (row.kind) {
            case Kind::Separator:
                action = new QAction(parent);
                action->setSeparator(true);
                parent->addAction(action);
                break;
            case Kind::Submenu: {
                auto* menu = new QMenu(caption, parent);
                menu->setObjectName(QString::fromUtf8(row.name));
                action = menu->menuAction();
                parent->addAction(action);
                parents.push_back(menu);
                levels.push_back(&levelOf(menu));
                // A new submenu starts a new radio group; otherwise a group takes every radio row
                // until the next submenu row.
                group = nullptr;
                break;
            }
            case Kind::Item:
            case Kind::Radio:
                action = new QAction(caption, parent);
                parent->addAction(action);
                break;
            }
            action->setObjectName(QString::fromUtf8(row.name));
            QString shown;
            // A row whose shortcut text is empty gets no key.
            if (*row.shortcut) {
                // The table writes keys in portable form such as "Ctrl+S"; NativeText below is the
                // form shown to the user.
                const QKeySequence key(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
                // A key runs the first item that carries it; later ones only show it.
                if (keys.contains(key)) {
                    shown = key.toString(QKeySequence::NativeText);
                } else {
                    keys.append(key);
                    action->setShortcut(key);
                    // WindowShortcut lets the key work anywhere in the window, not only while the
                    // menu is open.
                    action->setShortcutContext(Qt::WindowShortcut);
                }
            }
            level.actions.push_back(action);
            level.captions << caption;
            level.shownKeys.push_back(shown);

            if (row.kind == Kind::Radio) {
                if (!group) {
                    group = new QActionGroup(parent);
                    group->setExclusive(true);
                    // Radio rows must sit inside a submenu, because the cast takes their parent to
                    // be a QMenu.
                    radio = new RadioMark(group, static_cast<QMenu*>(parent));
                }
                action->setCheckable(true);
                action->setChecked(row.checked);
                group->addAction(action);
                radio->bind(form_, action, row.handler);
                radio->remember();
            } else if (row.kind == Kind::Item) {
                bindAction(form_, action, row.handler);
            }
        }
        // Access keys wait until all rows are in, because withAccessKeys is given a level's whole
        // caption list at once.
        for (auto& entry : levels_)
            applyAccessKeys(entry.second);
    }

    // Holds each key in the order of its first item. The list belongs to one builder, so the
    // pop-up's builder starts empty and never sees the main menu's keys.
    QList<QKeySequence> keys;

  private:
    // operator[] makes an empty Level on a widget's first use.
    Level& levelOf(QWidget* w) { return levels_[w]; }
    TForm1& form_;
    std::map<QWidget*, Level> levels_;
};

// Filled by buildCommandSurfaces and read by attachEditor.
QList<QKeySequence> menuKeys; // the keys the main menu runs, freed in every editor

QFrame* makeToolBar(TForm1& form)
{
    auto* panel = new QFrame(&form);
    panel->setObjectName(QStringLiteral("pnlIkon"));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setFixedHeight(kToolPanelHeight);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(panel);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);

    // Separators are placed as fixed-size sunken vertical lines, as widgets among the buttons.
    for (const ToolRow& row : toolBarRows()) {
        const QString name = QString::fromUtf8(row.name);
        if (row.kind == ToolKind::Separator) {
            auto* gap = new QFrame(bar);
            gap->setObjectName(name);
            gap->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            gap->setFixedSize(kToolSeparatorWidth, kToolButtonHeight);
            bar->addWidget(gap);
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        // An image index outside ImageList2 leaves the button with a null icon.
        button->setIcon(images::imageList2(row.image));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setAutoRaise(true);
        // A tool button never takes the focus: the editor keeps it.
        button->setFocusPolicy(Qt::NoFocus);
        if (TNotifyEvent handler = row.handler)
            QObject::connect(button, &QToolButton::clicked, &form,
                             [&form, handler, button] { run(form, handler, button); });
        bar->addWidget(button);
    }
    form.pnlIkon = panel;
    form.ToolBar1 = bar;
    return panel;
}

QFrame* makeTagBar(TForm1& form)
{
    auto* panel = new QFrame(&form);
    panel->setObjectName(QStringLiteral("pnlTaga"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setFixedHeight(kTagPanelHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    panel->setFont(font);
    // The dark red text and the bold 13-pixel face are set on the panel, and its buttons inherit
    // them.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::ButtonText, QColor(128, 0, 0));
    panel->setPalette(palette);

    std::vector<std::pair<int, QPushButton*>> order;
    for (const TagButtonRow& row : tagBarRows()) {
        auto* button = new QPushButton(QString::fromUtf8(row.caption), panel);
        button->setObjectName(QString::fromUtf8(row.name));
        // Each button is placed at fixed coordinates from its row; the panel has no layout.
        button->setGeometry(row.left, kTagButtonTop, row.width, kTagButtonHeight);
        button->setAutoDefault(false);
        if (TNotifyEvent handler = row.handler)
            QObject::connect(button, &QPushButton::clicked, &form,
                             [&form, handler, button] { run(form, handler, button); });
        order.emplace_back(row.tabOrder, button);
    }
    // Tab order follows each row's tabOrder, not its place in the table: the buttons are sorted,
    // then chained pair by pair.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    form.pnlTaga = panel;
    return panel;
}

void showPopup(TForm1& form, QWidget* widget, const QPoint& pos)
{
    // pos is in the widget's own coordinates, while popup needs a screen point.
    form.PopupMenu2->popup(widget->mapToGlobal(pos));
}

} // namespace

// The desktop's font for a class of widget, with every property set so that
// nothing of the window's own font leaks into it.
QFont desktopFont(const char* className)
{
    const QFont base = QApplication::font(className);
    QFont f(base.family());
    f.setPointSizeF(base.pointSizeF());
    f.setWeight(base.weight());
    f.setItalic(base.italic());
    return f;
}

void buildCommandSurfaces(TForm1& form)
{
    auto* bar = form.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The menus use the desktop's menu font, not the window's bold face.
    bar->setFont(desktopFont("QMenuBar"));
    form.MainMenu1 = bar;
    MenuBuilder menus(form);
    menus.build(bar, mainMenuRows());
    // Taken before the window keys below are appended to menuKeys; the pop-up's keys never go into
    // it.
    menuKeys = menus.keys;
    // The window's own keys, which no item shows.
    for (const KeyRow& row : windowKeyRows()) {
        // Window keys are not checked against the menu's keys, and each becomes a hidden action of
        // the form.
        const QKeySequence key(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
        auto* action = new QAction(&form);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        form.addAction(action);
        bindAction(form, action, row.handler);
        menuKeys.append(key);
    }
    // findChild searches the whole menu tree under the bar by object name, giving null where no
    // row carries that name.
    form.SUBmnuUTF8 = bar->findChild<QAction*>(QStringLiteral("SUBmnuUTF8"));
    form.SubmnuISO = bar->findChild<QAction*>(QStringLiteral("SubmnuISO"));
    form.SubmnuWin = bar->findChild<QAction*>(QStringLiteral("SubmnuWin"));

    auto* popup = new QMenu(&form);
    popup->setObjectName(QStringLiteral("PopupMenu2"));
    popup->setFont(desktopFont("QMenu"));
    MenuBuilder(form).build(popup, popupMenuRows());
    form.PopupMenu2 = popup;

    QFrame* tools = makeToolBar(form);
    QFrame* tags = makeTagBar(form);
    // Panel1's box layout is reused if it has one; otherwise a bare vertical one is made.
    auto* box = qobject_cast<QBoxLayout*>(form.Panel1->layout());
    if (!box) {
        box = new QVBoxLayout(form.Panel1);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    // Indexes 0 and 1 put the tool bar above the tag bar, both above whatever Panel1 already
    // holds.
    box->insertWidget(0, tools);
    box->insertWidget(1, tags);

    // The window's menu serves the panels, bars and buttons, which have none of their own.
    for (QWidget* w : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.PC)}) {
        // The custom policy makes Qt emit customContextMenuRequested instead of showing a menu of
        // its own.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, &form,
                         [&form, w](const QPoint& pos) { showPopup(form, w, pos); });
    }
}

void attachEditor(TForm1& form, synedit::TSynMemo* memo)
{
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport.
    QObject::connect(memo, &QWidget::customContextMenuRequested, &form,
                     [&form, memo](const QPoint& pos) { showPopup(form, memo->viewport(), pos); });
    // Works on menuKeys as they stand, so buildCommandSurfaces must have run before the first
    // editor is attached.
    for (QsciCommand* command : memo->standardCommands()->commands()) {
        for (const QKeySequence& key : menuKeys) {
            // Only the first key of each sequence is compared, since QScintilla holds a command's
            // key as one combined int. Setting it to 0 unbinds the command, so the key reaches the
            // window's shortcut instead of the editor.
            const int combined = key[0].toCombined();
            if (command->key() == combined) command->setKey(0);
            if (command->alternateKey() == combined) command->setAlternateKey(0);
        }
    }
}

} // namespace commands
