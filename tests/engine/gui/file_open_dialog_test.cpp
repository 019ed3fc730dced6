// The file-open dialog in an 800 x 480 parent, driven by pointer events through the device's
// run loop over a temporary directory tree: its layout, choosing directories (twice enters
// them, changing the process working directory) and files (twice takes the name, OK
// confirms), a directory that cannot be entered, the wheel from the title bar, Cancel and
// close, and no dialog without a skin.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "gui/CGUIFileOpenDialog.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/CFileSystem.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace strova::gui;

namespace {

// The process's own directory as the system reports it, not the one the file system object has
// recorded. A failing getcwd gives an empty string.
std::string currentDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof(path)) ? std::string(path) : std::string();
}

// Resolves links and drops a trailing slash, so two spellings of one directory compare equal. A
// path that does not resolve gives an empty string.
std::string realPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// Keeps the row order, so comparing the result checks the sorting as well as the names.
std::vector<std::wstring> items(IGUIListBox* box) {
  std::vector<std::wstring> texts;
  for (unsigned i = 0; i < box->getItemCount(); ++i) texts.push_back(box->getListItem(i));
  return texts;
}

// Compares pointers without following e, and looks at direct children alone: a dialog inside a
// modal screen would not be found under that screen's parent.
bool isChild(IGUIElement* parent, IGUIElement* e) {
  for (IGUIElement* c : parent->getChildren())
    if (c == e) return true;
  return false;
}

// Each test starts in a fresh tree holding top.txt, sub with one file and many with thirty. The
// working directory is process-wide state, so SetUp saves it and TearDown puts it back.
class FileOpenDialogTest : public test::WidgetTest {
 protected:
  // Set in the constructor so that the size already stands when SetUp runs.
  FileOpenDialogTest() { m_screenSize = core::dimension2d<int>(800, 480); }
  void SetUp() override {
    WidgetTest::SetUp();
    parent->setRelativePosition(core::rect<int>(0, 0, 800, 480));
    // Both notions of the current directory are saved before SetUp changes them: the process's own
    // and the file system's recorded one, which can differ.
    m_savedDirectory = currentDirectory();
    m_savedRecorded = gui()->getFileSystem()->getWorkingDirectory();
    // The tree's path ends in a slash, so names are appended directly. The quotes keep each path
    // one word for the shell.
    ASSERT_EQ(0, kestrtest::runCommand("mkdir -p '" + m_tree.path() + "sub' '" + m_tree.path() + "many'"));
    m_tree.write("top.txt", std::string("top"));
    m_tree.write("sub/inner.txt", std::string("inner"));
    // Names f100 to f129 have equal length, so sorting by text and by number agree. With the ".."
    // entry they make 31 rows.
    for (int i = 0; i < 30; ++i) m_tree.write("many/f" + std::to_string(100 + i), std::string("x"));
    ASSERT_TRUE(gui()->getFileSystem()->changeWorkingDirectoryTo(m_tree.path().c_str()));
  }
  void TearDown() override {
    // The dialog moves the process working directory; the next test gets it back.
    EXPECT_EQ(0, chdir(m_savedDirectory.c_str()));
    // An empty record means there is no path to change back to, so the recorded state is reset
    // instead.
    if (m_savedRecorded.empty())
      io::CFileSystem::resetProcessState();
    else
      gui()->getFileSystem()->changeWorkingDirectoryTo(m_savedRecorded.c_str());
    // Comes last because the restoring above still goes through gui().
    WidgetTest::TearDown();
  }
  // Not modal, with id 5. The caller gets no reference of its own: a test that reads the dialog
  // after it has closed must grab it first and drop it later.
  CGUIFileOpenDialog* dialog() {
    return static_cast<CGUIFileOpenDialog*>(gui()->addFileOpenDialog(L"Open", false, parent, 5));
  }
  // A click in the middle of the list's row (the list not scrolled).
  void clickRow(CGUIFileOpenDialog* d, int row) {
    CGUIListBox* box = static_cast<CGUIListBox*>(d->getFileBox());
    const core::rect<int>& r = box->getAbsolutePosition();
    const int h = box->getItemHeight();
    // A failed assertion here leaves this helper alone; the calling test goes on without the
    // click.
    ASSERT_GT(h, 0);
    // The rows start one pixel below the list's top. With the list at y 170 and rows 16 high, row
    // 2 is clicked at 170 + 1 + 32 + 8 = 211.
    click(r.UpperLeftCorner.X + 20, r.UpperLeftCorner.Y + 1 + row * h + h / 2);
  }
  // Five pixels in from the upper left corner, so the button must be larger than that both ways;
  // the close button's size comes from the skin.
  void clickButton(IGUIButton* b) {
    const core::rect<int>& r = b->getAbsolutePosition();
    click(r.UpperLeftCorner.X + 5, r.UpperLeftCorner.Y + 5);
  }
  // Counts the parent's notices of one kind since the list was last cleared; notices of other
  // kinds do not disturb the count.
  int dialogAnswers(int kind) const {
    int n = 0;
    for (const test::SNotice& s : parent->notices) n += s.kind == kind;
    return n;
  }

  kestrtest::TempDataFolder m_tree;
  std::string m_savedDirectory;
  std::string m_savedRecorded;
};

}  // namespace

TEST_F(FileOpenDialogTest, SitsCentredWithItsPartsInPlace) {
  IGUISkin* skin = gui()->getSkin();
  const int b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
  CGUIFileOpenDialog* d = dialog();
  ASSERT_NE(d, nullptr);
  // The dialog is 350 x 250, centred: (800 - 350) / 2 = 225 and (480 - 250) / 2 = 115.
  EXPECT_EQ(d->getAbsolutePosition(), core::rect<int>(225, 115, 575, 365));
  EXPECT_EQ(d->getType(), EGUIET_FILE_OPEN_DIALOG);
  EXPECT_STREQ(d->getTypeName(), "fileOpenDialog");
  EXPECT_STREQ(d->getText(), L"Open");
  EXPECT_TRUE(d->isTabGroup());
  struct SPart {
    IGUIElement* element;
    core::rect<int> rect;
  };
  for (const SPart& p : {SPart{d->getCloseButton(), core::rect<int>(346 - b, 3, 346, b + 3)},
                         SPart{d->getOkButton(), core::rect<int>(270, 30, 340, 50)},
                         SPart{d->getCancelButton(), core::rect<int>(270, 55, 340, 75)},
                         SPart{d->getFileBox(), core::rect<int>(10, 55, 260, 230)},
                         SPart{d->getPathLabel(), core::rect<int>(10, 30, 260, 50)}}) {
    SCOPED_TRACE(p.rect.UpperLeftCorner.X);
    ASSERT_NE(p.element, nullptr);
    EXPECT_EQ(p.element->getRelativePosition(), p.rect);
    EXPECT_TRUE(p.element->isSubElement());
  }
  EXPECT_STREQ(d->getOkButton()->getText(), skin->getDefaultText(EGDT_MSG_BOX_OK));
  EXPECT_STREQ(d->getCancelButton()->getText(), skin->getDefaultText(EGDT_MSG_BOX_CANCEL));
  EXPECT_TRUE(d->getCloseButton()->getToolTipText() == skin->getDefaultText(EGDT_WINDOW_CLOSE));
  EXPECT_FALSE(d->getCloseButton()->isTabStop());
  // The buttons follow the right edge, the list both edges.
  d->setRelativePosition(core::rect<int>(225, 115, 625, 415));
  // The dialog grew by 50 both ways: OK moves from 270 to 320, the list's right edge from 260 to
  // 310 and its bottom from 230 to 280. The label widens but keeps its height.
  EXPECT_EQ(d->getOkButton()->getRelativePosition().UpperLeftCorner.X, 320);
  EXPECT_EQ(d->getFileBox()->getRelativePosition(), core::rect<int>(10, 55, 310, 280));
  EXPECT_EQ(d->getPathLabel()->getRelativePosition(), core::rect<int>(10, 30, 310, 50));

  // The working directory's entries, directories first, with their icons.
  EXPECT_EQ(items(d->getFileBox()), (std::vector<std::wstring>{L"..", L"many", L"sub", L"top.txt"}));
  const int dirIcon = static_cast<int>(skin->getIcon(EGDI_DIRECTORY));
  const int fileIcon = static_cast<int>(skin->getIcon(EGDI_FILE));
  // If the two icons were equal, the row checks below could not tell a directory from a file.
  EXPECT_NE(dirIcon, fileIcon);
  EXPECT_EQ(d->getFileBox()->getIcon(1), dirIcon);
  EXPECT_EQ(d->getFileBox()->getIcon(3), fileIcon);
  // Widened byte by byte, which is right for plain ASCII paths. The label shows the path as it was
  // given to the file system, trailing slash included; after the dialog enters a directory itself,
  // the label shows the resolved path.
  const std::wstring path(m_tree.path().begin(), m_tree.path().end());
  EXPECT_EQ(std::wstring(d->getPathLabel()->getText()), path);
}

TEST_F(FileOpenDialogTest, WalksIntoADirectoryAndConfirmsAFileWithOk) {
  CGUIFileOpenDialog* d = dialog();
  // Confirming takes the dialog out of its parent; this reference keeps it readable until the drop
  // below.
  d->grab();
  // A directory chosen once: no name, and OK is passed up without closing.
  clickRow(d, 2);
  EXPECT_EQ(d->getFileBox()->getSelected(), 2);
  EXPECT_STREQ(d->getFileName(), L"");
  clickButton(d->getOkButton());
  EXPECT_TRUE(isChild(parent, d));
  EXPECT_EQ(dialogAnswers(EGEK_DIALOG_CONFIRMED), 0);
  // The dialog did not use up the click, so the button's own notice reached the parent.
  EXPECT_EQ(dialogAnswers(EGEK_BUTTON_CLICKED), 1);

  // Chosen again: entered.
  clickRow(d, 2);
  EXPECT_EQ(realPath(currentDirectory()), realPath(m_tree.path() + "sub"));
  EXPECT_EQ(items(d->getFileBox()), (std::vector<std::wstring>{L"..", L"inner.txt"}));
  const std::string sub = realPath(m_tree.path() + "sub");
  EXPECT_EQ(std::wstring(d->getPathLabel()->getText()), std::wstring(sub.begin(), sub.end()));
  EXPECT_STREQ(d->getFileName(), L"");

  // A file chosen twice takes its full name but waits for OK.
  const std::string full = realPath(m_tree.path() + "sub/inner.txt");
  const std::wstring wideFull(full.begin(), full.end());
  // Row 1 now belongs to the new listing. The first click already sets the full name; the second
  // changes nothing.
  clickRow(d, 1);
  EXPECT_EQ(std::wstring(d->getFileName()), wideFull);
  clickRow(d, 1);
  EXPECT_EQ(std::wstring(d->getFileName()), wideFull);
  EXPECT_TRUE(isChild(parent, d));
  EXPECT_EQ(dialogAnswers(EGEK_DIALOG_CONFIRMED), 0);
  clickButton(d->getOkButton());
  EXPECT_FALSE(isChild(parent, d));
  // Asserted, not just expected, so that back() below has a notice to read.
  ASSERT_EQ(dialogAnswers(EGEK_DIALOG_CONFIRMED), 1);
  EXPECT_EQ(parent->notices.back().caller, d);
  EXPECT_EQ(std::wstring(d->getFileName()), wideFull);
  d->drop();
  // The directory stays changed after the dialog is gone.
  EXPECT_EQ(realPath(currentDirectory()), realPath(m_tree.path() + "sub"));
}

TEST_F(FileOpenDialogTest, GoesUpThroughTheParentEntry) {
  ASSERT_TRUE(gui()->getFileSystem()->changeWorkingDirectoryTo((m_tree.path() + "sub").c_str()));
  CGUIFileOpenDialog* d = dialog();
  // The first click selects "..", the second on the same row enters it.
  clickRow(d, 0);
  clickRow(d, 0);
  EXPECT_EQ(realPath(currentDirectory()), realPath(m_tree.path()));
  EXPECT_EQ(items(d->getFileBox()), (std::vector<std::wstring>{L"..", L"many", L"sub", L"top.txt"}));
}

TEST_F(FileOpenDialogTest, AFailedChangeOfDirectoryStaysAndListsAgain) {
  CGUIFileOpenDialog* d = dialog();
  clickRow(d, 2);
  // The directory goes before it is chosen again.
  ASSERT_EQ(0, kestrtest::runCommand("rm -r '" + m_tree.path() + "sub'"));
  // The list still shows the old row 2. Once it is read again that row would be top.txt, and the
  // empty name below shows that the click was not taken for that file.
  clickRow(d, 2);
  EXPECT_EQ(realPath(currentDirectory()), realPath(m_tree.path()));
  EXPECT_EQ(items(d->getFileBox()), (std::vector<std::wstring>{L"..", L"many", L"top.txt"}));
  EXPECT_STREQ(d->getFileName(), L"");
}

TEST_F(FileOpenDialogTest, TheWheelOverTheTitleBarScrollsTheList) {
  ASSERT_TRUE(gui()->getFileSystem()->changeWorkingDirectoryTo((m_tree.path() + "many").c_str()));
  CGUIFileOpenDialog* d = dialog();
  ASSERT_EQ(d->getFileBox()->getItemCount(), 31u);
  CGUIScrollBar* bar = static_cast<CGUIListBox*>(d->getFileBox())->getScrollBar();
  // Without a scrolling range the position would stay 0 whatever the wheel did.
  ASSERT_GT(bar->getMax(), 0);
  EXPECT_EQ(bar->getPos(), 0);
  // Pressed on the title bar, the dialog has the focus; released, the wheel comes to it.
  click(300, 120);
  EXPECT_EQ(gui()->getFocus(), d);
  EXPECT_FALSE(d->isDragging());
  // The pointer is over the title bar, not the list, so the event arrives through the dialog's
  // focus. A turn of -1 moves the list down by 10.
  mouse(300, 120, EMIK_WHEEL, -1.0f);
  EXPECT_EQ(bar->getPos(), 10);
}

TEST_F(FileOpenDialogTest, DragsInsideTheParent) {
  CGUIFileOpenDialog* d = dialog();
  mouse(300, 120, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(d->isDragging());
  mouse(310, 130, EMIK_MOVED);
  // The pointer moved by (10, 10) since the press, and so did both corners; the size stays 350 x
  // 250.
  EXPECT_EQ(d->getRelativePosition(), core::rect<int>(235, 125, 585, 375));
  mouse(800, 140, EMIK_MOVED);  // on the parent's right edge: nothing moves
  EXPECT_EQ(d->getRelativePosition(), core::rect<int>(235, 125, 585, 375));
  // Released 10 pixels right of the last move that counted: the unchanged position below shows
  // that neither the release nor a later move shifts the dialog.
  mouse(320, 130, EMIK_PRIMARY_RELEASED);
  EXPECT_FALSE(d->isDragging());
  mouse(330, 130, EMIK_MOVED);
  EXPECT_EQ(d->getRelativePosition(), core::rect<int>(235, 125, 585, 375));
}

TEST_F(FileOpenDialogTest, CancelAndCloseAnswerCancelledAndGo) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    // Each round expects exactly one cancelled answer, so the first round's notices must go.
    parent->notices.clear();
    CGUIFileOpenDialog* d = dialog();
    d->grab();
    clickButton(which == 0 ? d->getCancelButton() : d->getCloseButton());
    EXPECT_FALSE(isChild(parent, d));
    ASSERT_EQ(dialogAnswers(EGEK_DIALOG_CANCELLED), 1);
    EXPECT_EQ(parent->notices.back().caller, d);
    EXPECT_EQ(dialogAnswers(EGEK_DIALOG_CONFIRMED), 0);
    d->drop();
  }
}

TEST_F(FileOpenDialogTest, ModalDialogsSitOnAModalScreenAndNoneComesWithoutASkin) {
  IGUIFileOpenDialog* modal = gui()->addFileOpenDialog(nullptr, true, parent, 7);
  ASSERT_NE(modal, nullptr);
  // The modal screen stands between the dialog and the given parent, yet the dialog lands on the
  // same place as a plain one and carries the id itself.
  ASSERT_NE(modal->getParent(), parent);
  EXPECT_EQ(modal->getParent()->getType(), EGUIET_MODAL_SCREEN);
  EXPECT_EQ(modal->getParent()->getParent(), parent);
  EXPECT_EQ(modal->getAbsolutePosition(), core::rect<int>(225, 115, 575, 365));
  EXPECT_EQ(modal->getID(), 7);

  // Done last, since no further dialog can be made in this test. Creating one by its type name
  // gives null as well.
  gui()->setSkin(nullptr);
  EXPECT_EQ(gui()->addFileOpenDialog(L"Open", false, parent, -1), nullptr);
  EXPECT_EQ(gui()->addColorSelectDialog(L"Colour", false, parent, -1), nullptr);
  EXPECT_EQ(gui()->addGUIElement("fileOpenDialog", parent), nullptr);
}
