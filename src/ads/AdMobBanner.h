// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two banner placements: AdMobBanner1 at the top of the screen, AdMobBanner2 at the bottom.
// Each holds at most one banner; the ...ON flag only decides whether the banner is requested
// when the component starts.
#include <memory>
#include <string>
#include <string_view>

#include "services/AdService.h"

namespace kakera {

// Holds what the two placements share: the banner, its ad unit id, its position and a reference to
// the on/off flag. Each derived class owns the actual bool and supplies its own handler names and
// setting name, while requests, removal and load results go through this base.
class AdMobBannerBase : public Component {
 public:
  void OnSceneStarted() override;
  // Runs whether or not a banner is held, and once for each banner component in the scene.
  void Update() override { AdService::Of(engine()).Pump(); }

  void RequestBanner();
  void BannerStart() { RequestBanner(); }
  void BannerDestroy();
  void OnBannerAdLoaded();
  void OnBannerAdLoadFailed(const AdError& error);

 protected:
  // Only binds the reference: the derived bool is initialised after this constructor, so a value
  // written here would be lost.
  AdMobBannerBase(AdPosition position, bool& flag) : flag_(flag), position_(position) {}
  void BindCommon(BindingVisitor& b, std::string_view flagName);
  // T must be the concrete class, whose own names are passed in. RequestBanner keeps one name for
  // both, as each class has its own registry.
  template <class T>
  static HandlerRegistry MakeHandlers(std::string on, std::string off, std::string start, std::string destroy) {
    HandlerRegistry h;
    h.AddFn<T>(std::move(on), [](T& c) { c.flag_ = false; });
    h.AddFn<T>(std::move(off), [](T& c) { c.flag_ = true; });
    h.AddFn<T>(std::move(start), [](T& c) { c.BannerStart(); });
    h.AddFn<T>(std::move(destroy), [](T& c) { c.BannerDestroy(); });
    h.AddFn<T>("RequestBanner", [](T& c) { c.RequestBanner(); });
    return h;
  }

 protected:
  // Refers to the derived object's bool, so handlers, scene setting and VisitFields all share one
  // value.
  bool& flag_;

 private:
  AdPosition position_;
  std::string bannerAdUnitId_;
  // Null while no banner is held.
  std::shared_ptr<BannerView> banner_;
  // Declared last, so it is destroyed before banner_ is released.
  Lifeline life_;
};

class AdMobBanner1 : public AdMobBannerBase {
 public:
  static constexpr std::string_view kName = "AdMobBanner1";
  static const HandlerRegistry& Handlers();
  static const ComponentClass& StaticClass();
  const ComponentClass& Class() const override { return StaticClass(); }

  bool AdMobBanner1ON = false;
  AdMobBanner1() : AdMobBannerBase(AdPosition::Top, AdMobBanner1ON) {}
  void VisitFields(FieldVisitor& v) override { v.Bool("AdMobBanner1ON", AdMobBanner1ON); }
  void VisitBindings(BindingVisitor& b) override { BindCommon(b, "AdMobBanner1ON"); }
};

class AdMobBanner2 : public AdMobBannerBase {
 public:
  static constexpr std::string_view kName = "AdMobBanner2";
  static const HandlerRegistry& Handlers();
  static const ComponentClass& StaticClass();
  const ComponentClass& Class() const override { return StaticClass(); }

  bool AdMobBanner2ON = false;
  AdMobBanner2() : AdMobBannerBase(AdPosition::Bottom, AdMobBanner2ON) {}
  void VisitFields(FieldVisitor& v) override { v.Bool("AdMobBanner2ON", AdMobBanner2ON); }
  void VisitBindings(BindingVisitor& b) override { BindCommon(b, "AdMobBanner2ON"); }
};

}  // namespace kakera
