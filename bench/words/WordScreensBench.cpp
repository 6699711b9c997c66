// The word set screens: one scroll step of a list of 600 sets (the rows entering the visible
// area take reused cells), and the check a finished word passes before the editor keeps it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/UITestSupport.h"
#include "WordController/WordController.h"
#include "WordController/WordEditController.h"

namespace {

using namespace vx;

void scratchSettings() {
  static const std::string home = test::scratchDirectory("words-bench");
  setenv(paths::kHomeEnvironmentVariable, home.c_str(), 1);
  UserDefaults::standard().reopen(home + "/settings.json");
}

void BM_ScrollListOf600Sets(benchmark::State& state) {
  scratchSettings();
  test::UIHarness ui;
  std::vector<WordSet> many;
  for (int i = 0; i < 600; ++i) many.push_back({"set", std::to_string(i), "of", "words"});
  auto list = std::make_shared<WordController>();
  list->__setWordSets(many);
  ui.root().addSubview(list->sharedView());
  TableView& table = *list->tableView();
  table.layoutIfNeeded();
  float maxY = table.contentSize().h - table.bounds().h;
  float y = 0;
  for (auto _ : state) {
    y = y + 7 > maxY ? 0 : y + 7;  // a smooth drag moves a few points per frame
    table.setContentOffset({0, y}, false);
    table.layoutIfNeeded();
    benchmark::DoNotOptimize(table.visibleCells().size());
  }
  list->sharedView()->removeFromSuperview();
}
BENCHMARK(BM_ScrollListOf600Sets)->Unit(benchmark::kMicrosecond);

// Words differ every time, so nothing is answered from the last check. Arg: fonts checked (0:
// every font of the catalogue, the editor's default).
void BM_TypedWordInkCheck(benchmark::State& state) {
  setenv(kDeviceModelEnvironmentVariable, "i386", 1);  // the largest pixel budget
  WordEditController editor;
  if (state.range(0) > 0) {
    std::vector<std::string> fonts = {"Anton", "Bevan", "Luckiest Guy", "Ultra", "Corben"};
    fonts.resize(std::size_t(state.range(0)));
    editor.setFontNames(fonts);
  }
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(editor.wordDrawsInk("word" + std::to_string(i++)));
}
BENCHMARK(BM_TypedWordInkCheck)->Arg(1)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
