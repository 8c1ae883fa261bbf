// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Time.h"

namespace kakera {

class Component;
struct HandlerEntry;

struct PendingStep {
  Micros due = 0;
  std::uint64_t seq = 0;  // scheduling order breaks ties of due time
  Component* comp = nullptr;
  const HandlerEntry* handler = nullptr;
};

// One-shot steps by due time, then scheduling order. Steps scheduled during a frame never
// run in that same frame, so a delay of 0 means "next frame".
class Scheduler {
 public:
  void Add(Micros due, Component* comp, const HandlerEntry* handler);
  // Seals the steps that may run this frame; later additions wait for the next frame.
  void BeginFrame() { frameLimit_ = nextSeq_; }
  bool PopDue(Micros now, PendingStep& out);
  std::size_t size() const { return heap_.size(); }
  bool empty() const { return heap_.empty(); }
  std::vector<PendingStep> Sorted() const;  // a sorted copy, for dumps
  const std::vector<PendingStep>& Unordered() const { return heap_; }
  Micros NextDue() const { return heap_.front().due; }  // not empty
  // Takes out the steps of the given components (survivors of a scene change).
  std::vector<PendingStep> Extract(const std::function<bool(const Component*)>& pred);
  void Clear() { heap_.clear(); }

 private:
  static bool Later(const PendingStep& a, const PendingStep& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  std::vector<PendingStep> heap_;
  std::uint64_t nextSeq_ = 0;
  std::uint64_t frameLimit_ = 0;
};

}  // namespace kakera
