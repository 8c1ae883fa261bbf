// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Scheduler.h"

#include <algorithm>

namespace kakera {

void Scheduler::Add(Micros due, Component* comp, const HandlerEntry* handler) {
  heap_.push_back(PendingStep{due, nextSeq_++, comp, handler});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

bool Scheduler::PopDue(Micros now, PendingStep& out) {
  if (heap_.empty()) return false;
  const PendingStep& top = heap_.front();
  // Due order is (due, seq); a fresh step is never due before an older one of equal time,
  // so stopping at the first fresh one leaves no older due step behind.
  if (top.due > now || top.seq >= frameLimit_) return false;
  std::pop_heap(heap_.begin(), heap_.end(), Later);
  out = heap_.back();
  heap_.pop_back();
  return true;
}

std::vector<PendingStep> Scheduler::Sorted() const {
  std::vector<PendingStep> v = heap_;
  std::sort(v.begin(), v.end(), [](const PendingStep& a, const PendingStep& b) { return Later(b, a); });
  return v;
}

std::vector<PendingStep> Scheduler::Extract(const std::function<bool(const Component*)>& pred) {
  std::vector<PendingStep> taken, kept;
  for (const auto& s : heap_) (pred(s.comp) ? taken : kept).push_back(s);
  heap_ = std::move(kept);
  std::make_heap(heap_.begin(), heap_.end(), Later);
  std::sort(taken.begin(), taken.end(), [](const PendingStep& a, const PendingStep& b) { return Later(b, a); });
  return taken;
}

}  // namespace kakera
