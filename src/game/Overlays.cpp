// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the overlays and close-ups, the settings menu with its language page, and the
// outside pages linked from the menu.
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off
const Step kCloseViews[] = {
    SeUI(Ui::Close), Hide(&G::itemBG_Black),
    Hide(&G::item01), Hide(&G::item02), Hide(&G::item03), Hide(&G::item04), Hide(&G::item05), Hide(&G::item06),
    Hide(&G::item07), Hide(&G::item08), Hide(&G::item09),
    Hide(&G::FriendChara01), Hide(&G::FriendChara02), Hide(&G::FriendChara03), Hide(&G::FriendChara04),
    Hide(&G::UI_kakeraBase01), Hide(&G::SettingBG_Black), Hide(&G::FinalAnsBG01), Hide(&G::notEnoughBG01),
    Hide(&G::hintBase01)};
// PushButtonClear runs this between its two index loops. It carries no sound step, because
// kCloseViews has already played the one close sound for the press.
const Step kCloseHintFigures[] = {
    Hide(&G::hint_Chara02), Hide(&G::hint_Chara03), Hide(&G::hint_Chara04),
    Hide(&G::hint_CharacterB01), Hide(&G::hint_CharacterB02), Hide(&G::hint_CharacterB03), Hide(&G::hint_CharacterB04),
    Hide(&G::hint_Use01), Hide(&G::hint_Use09)};

// Steps the close-ups have already scheduled go on running.
const Step kCutInClear[] = {
    SeUI(Ui::Close),
#define GM_CLOSEUP(root) Hide(&G::root),
#define GM_BOX(box, root) Hide(&G::box),
#include "game/CloseUps.def"
};
// clang-format on

// Only the button boxes; their close-ups stay open.
const Step kCutInBoxClear[] = {
    SeUI(Ui::Click),
#define GM_CLOSEUP(root)
#define GM_BOX(box, root) Hide(&G::box),
#include "game/CloseUps.def"
};
// Only the restart check is hidden; no other state changes.
const Step kRestartClear[] = {SeUI(Ui::Refuse), Hide(&G::RestartCHeck_Base01)};
const Step kOpenSettings[] = {Show(&G::SettingBG_Black), SeUI(Ui::View)};

// Registration keeps a span onto each list, not a copy, so the lists must have static storage. The
// last two names have empty lists: pressing them is accepted and runs no step.
const StepHandler kOverlays[] = {
    {"PushButton_CutInClear", kCutInClear},
    {"PushButton_CutInBoxClear", kCutInBoxClear},
    {"PushButton_RestartClear", kRestartClear},
    {"PushButton_SettingButton01", kOpenSettings},
    {"ClearDisplay", {}},
    {"ClearCharacter", {}},
};

constexpr std::size_t kLanguagePage = 2;
// Language k owns parts 10 + 2k and 11 + 2k of CI_Setting. The third button (k = 2) has 14
// unselected and 15 selected; five languages fill 10 to 19.
constexpr std::size_t kFirstMarker = 10;  // then one pair per language: unselected, selected
// The position here is the index given to MarkLanguage, so the order must match the marker pairs
// in CI_Setting.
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

// Loop bounds for Hint and hint_Kakera in PushButtonClear; neither array may hold fewer entries.
constexpr std::size_t kLockHints = 31, kFragmentHints = 20;

}  // namespace

// Skips the leading sound step, leaving only Hide steps. FinishMove dereferences the object of
// every entry, so the sound must stay first in kCutInClear and each later step must name an
// object.
const std::span<const Step> kCloseUpsTable = std::span<const Step>(kCutInClear).subspan(1);

// Hides everything on its lists without asking what is open, so one handler can serve as the close
// button of any of these views.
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
  PlaySe(SE_UI, Ui::Click);
  // With language 1, part 12 is hidden and 13 shown, while every other pair shows its unselected
  // half. Rewriting all pairs means the previous choice need not be remembered.
  for (std::size_t k = 0; k < std::size(kLanguageButtons); ++k) {
    SetShown(CI_Setting[kFirstMarker + 2 * k], k != language);
    SetShown(CI_Setting[kFirstMarker + 2 * k + 1], k == language);
  }
}

void GameManager::OpenLink(const std::string& address) {
  PlaySe(SE_UI, Ui::Click);
  OpenUrl(address);
}

void RegisterOverlayHandlers(HandlerRegistry& h) {
  h.Add("PushButtonClear", &G::PushButtonClear);
  RegisterStepHandlers(h, kOverlays);
  h.AddFn<G>("PushButton_LanguageSetting", [](G& g) {
    g.SetSettingPart(kLanguagePage, true);
    g.Run(std::initializer_list<Step>{SeUI(Ui::View)});
  });
  h.AddFn<G>("PushButton_Close_LanguageCI", [](G& g) {
    g.Run(std::initializer_list<Step>{SeUI(Ui::Close)});
    g.SetSettingPart(kLanguagePage, false);
  });
  for (std::size_t k = 0; k < std::size(kLanguageButtons); ++k)
    h.AddFn<G>(kLanguageButtons[k], [k](G& g) { g.MarkLanguage(k); });
  // The member pointer is captured rather than the text, so the address is read from the manager
  // at each press.
  for (const Link& link : kLinks) h.AddFn<G>(link.handler, [address = link.address](G& g) { g.OpenLink(g.*address); });
}

}  // namespace kakera
