// Word sets in their stored form, for writing settings as another run would have left them.
#pragma once

#include <string>
#include <vector>

#include "Platform/Foundation/Value.h"
#include "WordController/WordSets.h"

namespace vx::testing {

inline Value toValue(const std::vector<WordSet>& sets) {
  Value::Array a;
  for (const WordSet& s : sets) {
    Value::Array words;
    for (const std::string& w : s) words.emplace_back(w);
    a.emplace_back(std::move(words));
  }
  return a;
}

}  // namespace vx::testing
