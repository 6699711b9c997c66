// The word set screens as the main screen shows them: the list screen in a navigation screen
// with the black bar, presented over the harness's root screen, on scratch settings. Keys are
// sent as the desktop sends them, one whole character (also outside the Basic Multilingual
// Plane) per key press.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/Presets/ScratchSettings.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/WindowBackend.h"
#include "WordController/WordController.h"
#include "WordController/WordEditController.h"

namespace vx::testing {

struct PickRecorder : WordControllerDelegate {
  std::vector<WordSet> picked;
  void didSelectWords(WordController*, const WordSet& words) override { picked.push_back(words); }
};

class WordScreensTest : public ScratchSettingsTest {
 protected:
  void SetUp() override {
    ScratchSettingsTest::SetUp();
    ui = std::make_unique<test::UIHarness>();
  }
  void TearDown() override {
    closeAlerts();
    if (nav) ui->rootController().dismissModalViewControllerAnimated(false);
    nav.reset();
    list.reset();
    ui.reset();
    ScratchSettingsTest::TearDown();
  }

  // Opens the screens as the main screen does.
  void open() {
    list = std::make_shared<WordController>();
    list->setDelegate(&recorder);
    list->navigationItem().setTitle("Word Sets");
    list->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
        BarButtonSystemItem::Cancel,
        [this](BarButtonItem*) { list->dismissModalViewControllerAnimated(true); }));
    nav = std::make_shared<NavigationController>(list);
    nav->navigationBar()->setBarStyle(BarStyle::Black);
    ui->rootController().presentModalViewController(nav, false);
    settle();
  }
  void settle() {
    ui->advance(0.5);
    ui->runUntilIdle();
  }
  // Restarts: a new process reads the settings file again.
  void restart() {
    TearDownScreens();
    defaults().reopen(file_);
    open();
  }
  void TearDownScreens() {
    closeAlerts();
    ui->rootController().dismissModalViewControllerAnimated(false);
    settle();
    nav.reset();
    list.reset();
  }

  TableView& table() { return *list->tableView(); }
  WordEditController& editor() { return *list->editController(); }
  TableView& editorTable() { return *editor().tableView(); }
  bool editorShown() { return nav->topViewController() == &editor(); }

  void tap(const View* view) {
    ASSERT_NE(view, nullptr);
    ui->tapView(*view);
    settle();
  }
  // Taps a row of a table, scrolled into view first.
  void tapRow(TableView& t, IndexPath path) {
    t.scrollToRowAtIndexPath(path, TableViewScrollPosition::Middle, false);
    ui->runUntilIdle();
    tap(t.cellForRowAtIndexPath(path));
  }
  void tapEdit() { tap(nav->navigationBar()->leftButton()); }
  void tapBack() { tap(nav->navigationBar()->backButton()); }
  void tapAdd() { tap(nav->navigationBar()->rightButton()); }
  void deleteRow(TableView& t, IndexPath path) {
    t.tapDeleteControl(path);
    t.commitEdit(path);
    settle();
  }

  // Key presses for the window.
  void key(int code, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* w = ui->window().backend().qwindow();
    QKeyEvent e(QEvent::KeyPress, code, mods, text);
    QCoreApplication::sendEvent(w, &e);
    ui->runUntilIdle();
  }
  // Each character of UTF-8 `text` as one key press.
  void type(const std::string& text) {
    for (char32_t cp : QString::fromStdString(text).toUcs4()) key(0, QString::fromUcs4(&cp, 1));
  }
  void pressReturn() { key(Qt::Key_Return, "\r"); }

  TextField* field(int row) { return editor().textFieldForIndexPath({0, row}); }
  // Puts words into the open editor as if typed (typing in a row stops first).
  void setEditorWords(std::vector<std::string> words) {
    if (auto* f = dynamic_cast<TextField*>(View::currentFirstResponder()))
      f->resignFirstResponder();
    editor().setWords(std::move(words));
    editorTable().reloadData();
  }
  std::vector<std::string> fieldTexts() {
    std::vector<std::string> texts;
    for (int r = 0; r < editorTable().numberOfRowsInSection(0); ++r) {
      TextField* f = field(r);
      texts.push_back(f ? f->text() : "<not shown>");
    }
    return texts;
  }
  std::vector<std::string> alertMessages() {
    std::vector<std::string> messages;
    for (AlertView* a : AlertView::visibleAlerts()) messages.push_back(a->message());
    return messages;
  }
  void closeAlerts() {
    for (AlertView* a : AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
    if (ui) ui->runUntilIdle();
  }
  std::vector<std::string> rowTexts() {
    std::vector<std::string> texts;
    for (const WordSet& s : list->__wordSets()) texts.push_back(WordController::rowTextForWords(s));
    return texts;
  }
  std::vector<WordSet> storedSets() {
    std::vector<WordSet> sets;
    Value v = storedValue(WordSets::kWordsArrayKey);
    if (!v.isArray()) return sets;
    for (const Value& s : v.array()) {
      WordSet words;
      for (const Value& w : s.array()) words.push_back(w.string());
      sets.push_back(words);
    }
    return sets;
  }

  PickRecorder recorder;
  std::unique_ptr<test::UIHarness> ui;
  std::shared_ptr<WordController> list;
  std::shared_ptr<NavigationController> nav;
};

}  // namespace vx::testing
