// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces shared by the simulated phone services (ads, consent): callbacks that die with
// the component that handed them over, and a clock that keeps running across scene loads.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"

namespace kakera {

// A component holds one; a service keeps only the weak side, so a callback of a component
// whose scene is gone is dropped instead of called.
class Lifeline {
 public:
  std::weak_ptr<const void> Watch() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<char>();
};
using Owner = std::weak_ptr<const void>;

// Scene time restarts at every load; the services need one time line for the whole run.
class ServiceClock {
 public:
  Micros Now(const Engine& engine) {
    const Scene& s = engine.scene();
    // A new scene is a new object, and its time starts again from 0.
    if (&s != scene_ || s.now < sceneNow_) {
      base_ = last_;
      scene_ = &s;
    }
    sceneNow_ = s.now;
    last_ = base_ + s.now;
    return last_;
  }

 private:
  const Scene* scene_ = nullptr;
  Micros sceneNow_ = 0, base_ = 0, last_ = 0;
};

// Calls due on the service's time line, each guarded by its owner.
class ServiceQueue {
 public:
  void Add(Micros due, Owner owner, std::function<void()> fn) {
    items_.push_back({due, seq_++, std::move(owner), std::move(fn)});
  }
  // Runs everything due by now, earliest first (ties in the order added); calls may add more.
  void RunDue(Micros now) {
    for (;;) {
      std::size_t best = items_.size();
      for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].due <= now && (best == items_.size() || items_[i].due < items_[best].due ||
                                     (items_[i].due == items_[best].due && items_[i].seq < items_[best].seq)))
          best = i;
      if (best == items_.size()) return;
      Item it = std::move(items_[best]);
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(best));
      if (!it.owner.expired()) it.fn();
    }
  }
  bool empty() const { return items_.empty(); }

 private:
  struct Item {
    Micros due;
    unsigned long long seq;
    Owner owner;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  unsigned long long seq_ = 0;
};

}  // namespace kakera
