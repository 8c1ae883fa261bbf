// Closing the overlays and close-ups, the settings menu with its language page, and the
// outside pages linked from the menu.
#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off
const Step kCloseViews[] = {
    SeUI(3), Hide(&G::itemBG_Black),
    Hide(&G::item01), Hide(&G::item02), Hide(&G::item03), Hide(&G::item04), Hide(&G::item05), Hide(&G::item06),
    Hide(&G::item07), Hide(&G::item08), Hide(&G::item09),
    Hide(&G::FriendChara01), Hide(&G::FriendChara02), Hide(&G::FriendChara03), Hide(&G::FriendChara04),
    Hide(&G::UI_kakeraBase01), Hide(&G::SettingBG_Black), Hide(&G::FinalAnsBG01), Hide(&G::notEnoughBG01),
    Hide(&G::hintBase01)};
const Step kCloseHintFigures[] = {
    Hide(&G::hint_Chara02), Hide(&G::hint_Chara03), Hide(&G::hint_Chara04),
    Hide(&G::hint_CharacterB01), Hide(&G::hint_CharacterB02), Hide(&G::hint_CharacterB03), Hide(&G::hint_CharacterB04),
    Hide(&G::hint_Use01), Hide(&G::hint_Use09)};

// Steps the close-ups have already scheduled go on running.
const Step kCutInClear[] = {
    SeUI(3),
    Hide(&G::cutInAns01_01), Hide(&G::cutInAns02_01), Hide(&G::cutInAns03_01), Hide(&G::cutInAns04_01),
    Hide(&G::cutInAns05_01), Hide(&G::cutInUse01_01), Hide(&G::cutInUse09_01), Hide(&G::cutInAns06_01),
    Hide(&G::cutInAns06_Button), Hide(&G::cutInAns07_01), Hide(&G::cutInAns07_Button), Hide(&G::cutInAns08_01),
    Hide(&G::cutInHint04_01), Hide(&G::cutInItemHint0304_01), Hide(&G::cutInHint11_01), Hide(&G::cutInAns09_01),
    Hide(&G::cutInAns10_01), Hide(&G::cutInAns11_01), Hide(&G::cutInAns12_01), Hide(&G::cutInAns13_01),
    Hide(&G::cutInAns14_01), Hide(&G::cutInKakera03_01), Hide(&G::cutInHint13_01), Hide(&G::cutInAns15_01),
    Hide(&G::cutInAns16_01), Hide(&G::cutInAns17_01), Hide(&G::cutInHint16_01), Hide(&G::cutInItemHint0304_02),
    Hide(&G::cutInItemHint0304_03), Hide(&G::cutInHint14_01), Hide(&G::cutInAns18_01), Hide(&G::cutInAns19_01),
    Hide(&G::cutInAns20_01), Hide(&G::cutInItemHint0304_04), Hide(&G::cutInHint18_01), Hide(&G::cutInAns21_01),
    Hide(&G::cutInAns22_01), Hide(&G::cutInHint17_01), Hide(&G::cutInAns23_01), Hide(&G::cutInEvent05_01),
    Hide(&G::cutInHint26_01), Hide(&G::cutInAns26_01), Hide(&G::cutInAns27_01), Hide(&G::cutInHint29_01),
    Hide(&G::cutInAns28_01), Hide(&G::cutInAns29_01), Hide(&G::cutInAns30_01), Hide(&G::cutInAns31_01),
    Hide(&G::cutInAns31_Buttons01), Hide(&G::cutInAns24_01), Hide(&G::cutInHint24_01), Hide(&G::cutInHint20_01),
    Hide(&G::cutInAns25_01), Hide(&G::cutInHint25_01), Hide(&G::cutInHint22_01)};
static_assert(std::size(kCutInClear) == 1 + 55);
// clang-format on

// Only the button boxes of locks 6, 7 and 31; their close-ups stay open.
const Step kCutInBoxClear[] = {SeUI(0), Hide(&G::cutInAns06_Button), Hide(&G::cutInAns07_Button),
                               Hide(&G::cutInAns31_Buttons01)};
const Step kRestartClear[] = {SeUI(5), Hide(&G::RestartCHeck_Base01)};
const Step kOpenSettings[] = {Show(&G::SettingBG_Black), SeUI(2)};

const StepHandler kOverlays[] = {
    {"PushButton_CutInClear", kCutInClear},
    {"PushButton_CutInBoxClear", kCutInBoxClear},
    {"PushButton_RestartClear", kRestartClear},
    {"PushButton_SettingButton01", kOpenSettings},
    {"ClearDisplay", {}},
    {"ClearCharacter", {}},
};

constexpr std::size_t kLanguagePage = 2;
constexpr std::size_t kFirstMarker = 10;  // then one pair per language: unselected, selected
const char* const kLanguageButtons[] = {"PushButton_Languag_JPNON", "PushButton_Languag_ENGON",
                                        "PushButton_Languag_KORON", "PushButton_Languag_TWAON",
                                        "PushButton_Languag_CHNON"};

struct Link {
  const char* handler;
  std::string G::*address;
};
const Link kLinks[] = {
    {"PushButton_ReviewStar", &G::storePageUrl},
    {"PushButton_PlayTarvin", &G::developerPageUrl},
    {"PushButton_Twitter", &G::twitterUrl},
    {"PushButton_Instagram", &G::instagramUrl},
};

constexpr std::size_t kLockHints = 31, kFragmentHints = 20;

}  // namespace

const std::span<const Step> kCloseUpsTable = std::span<const Step>(kCutInClear).subspan(1);

void GameManager::PushButtonClear() {
  Run(kCloseViews);
  for (std::size_t k = 0; k < kLockHints; ++k) SetShown(Hint[k], false);
  Run(kCloseHintFigures);
  for (std::size_t k = 0; k < kFragmentHints; ++k) SetShown(hint_Kakera[k], false);
  SetShown(ADCheckBase01, false);
  ClearHintRequests();
}

void GameManager::SetSettingPart(std::size_t part, bool shown) { SetShown(CI_Setting[part], shown); }

// Exactly one selected look: the pressed language's; the language itself is switched elsewhere.
void GameManager::MarkLanguage(std::size_t language) {
  PlaySe(SE_UI, 0);
  for (std::size_t k = 0; k < std::size(kLanguageButtons); ++k) {
    SetShown(CI_Setting[kFirstMarker + 2 * k], k != language);
    SetShown(CI_Setting[kFirstMarker + 2 * k + 1], k == language);
  }
}

void GameManager::OpenLink(const std::string& address) {
  PlaySe(SE_UI, 0);
  OpenUrl(address);
}

void RegisterOverlayHandlers(HandlerRegistry& h) {
  h.Add("PushButtonClear", &G::PushButtonClear);
  RegisterStepHandlers(h, kOverlays);
  h.AddFn<G>("PushButton_LanguageSetting", [](G& g) {
    g.SetSettingPart(kLanguagePage, true);
    g.Run(std::initializer_list<Step>{SeUI(2)});
  });
  h.AddFn<G>("PushButton_Close_LanguageCI", [](G& g) {
    g.Run(std::initializer_list<Step>{SeUI(3)});
    g.SetSettingPart(kLanguagePage, false);
  });
  for (std::size_t k = 0; k < std::size(kLanguageButtons); ++k)
    h.AddFn<G>(kLanguageButtons[k], [k](G& g) { g.MarkLanguage(k); });
  for (const Link& link : kLinks)
    h.AddFn<G>(link.handler, [address = link.address](G& g) { g.OpenLink(g.*address); });
}

}  // namespace kakera
