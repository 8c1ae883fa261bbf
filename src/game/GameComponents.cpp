// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameComponents.h"

#include "ads/AdMobBanner.h"
#include "ads/AdMobInterstitial.h"
#include "ads/AdMobReward.h"
#include "ads/AdmobStartUp.h"
#include "ads/GDPR.h"
#include "ads/IDFA.h"
#include "engine/Component.h"
#include "game/AboutPage.h"
#include "game/GameManager.h"
#include "game/HintPage.h"
#include "scenes/EndingManager.h"
#include "scenes/TitleManager.h"
#include "services/AdService.h"
#include "services/ConsentService.h"
#include "services/SaveManager.h"
#include "services/SaveService.h"
#include "settings/LanguageSwitcher.h"
#include "settings/SoundManager.h"

namespace kakera {

// Classes are added by type alone, with no instance passed, so a new component needs its header
// above and a line of its own here. Related classes are not covered by one another: AdMobBanner1
// and AdMobBanner2 have separate lines, as do EndingManager and PerfectEndManager.
void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>();
  registry.Add<AdMobReward>();
  registry.Add<SaveService>();
  registry.Add<SaveManager>();
  registry.Add<TitleManager>();
  registry.Add<EndingManager>();
  registry.Add<PerfectEndManager>();
  registry.Add<SoundManager>();
  registry.Add<LanguageSwitcher>();
  registry.Add<AdmobStartUp>();
  registry.Add<AdMobBanner1>();
  registry.Add<AdMobBanner2>();
  registry.Add<AdMobInterstitial>();
  registry.Add<GDPR>();
  registry.Add<IDFA>();
  registry.Add<AdView>();
  registry.Add<ConsentView>();
  // A component apart from GameManager, with its own handler table; the hint requests themselves
  // are handled by GameManager.
  registry.Add<HintPage>();
  registry.Add<AboutPage>();
}

}  // namespace kakera
