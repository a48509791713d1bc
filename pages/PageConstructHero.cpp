/*
 * Runs the shop page for characters and hoverboards, one tab for each. Opening a tab shows the
 * chosen item at once and queues its row of thumbnails, which FixedUpdate then builds one per
 * step. Viewing and using are kept apart: a thumbnail click changes only codeHeroChoose or
 * codeSkisChoose, while the coin buttons pay if needed and write the choice to Modules. A purchase
 * or selection also sets the game status to over, which tells the play and home buttons to rebuild
 * the main page. CallStart must run before the rest, as it loads the codes and label colours the
 * others use.
 */
#include "PageConstructHero.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/EffectUpScore.h"
#include "floor/RoofLinks.h"
#include "floor/RotateZModels.h"
#include "floor/SkisController.h"
#include "pages/ChangeImageClick.h"
#include "pages/ShopGoods.h"
#include "platform/AndroidTool.h"

using engine::GameObject;

namespace {
constexpr float kErrorSeconds = 1.0f;  // "NOT ENOUGH" shows this long, then the price again

const engine::Vector3 kHeroFacing{0, 180, 0};
// Used twice for a board's thumbnail: as its first pose and as the origin angle of its rotation.
const engine::Vector3 kSkisThumbAngles{50, -215, -10};
const engine::Vector3 kRiderAngles{20, 180, 0};

void ButtonSound() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

bool Contains(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

const std::vector<ObjectRef>& Heroes() {
  static const std::vector<ObjectRef> none;
  return Modules::listHeroUse ? *Modules::listHeroUse : none;
}

const std::vector<ObjectRef>& Boards() {
  static const std::vector<ObjectRef> none;
  return Modules::listSkisUse ? *Modules::listSkisUse : none;
}

// A sale badge shows the item's own badge picture, or nothing.
void ShowSale(engine::ui::Image* badge, const GameObject* itemBadge) {
  if (!badge) return;
  const auto* source = itemBadge ? itemBadge->GetComponent<engine::ui::Image>() : nullptr;
  if (source) badge->SetSprite(source->sprite());
  // Alpha hides the badge, not SetActive, so the same image can show again for the next item.
  engine::Color c = badge->color();
  c.a = source ? 1.0f : 0.0f;
  badge->SetColor(c);
}

// An index outside the table gives an empty text. It is static so that the returned reference
// stays valid.
const std::string& Entry(const std::vector<AllLanguages::Texts>& table, int index) {
  static const std::string empty;
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return empty;
  return AllLanguages::Text(table[static_cast<size_t>(index)]);
}

void SetNumber(const TextRef& label, int value) {
  if (label) label->SetText(std::to_string(value));
}
}  // namespace

// The script sits on the page's "MainCamera" child, not on its root; null comes back if the root,
// the camera or the script is absent.
PageConstructHero* PageConstructHero::On(const ObjectRef& root) {
  if (!root) return nullptr;
  GameObject* camera = root->Find("MainCamera");
  return camera ? camera->GetComponent<PageConstructHero>() : nullptr;
}

std::string PageConstructHero::SkisId(const GameObject& board) {
  auto* skis = board.GetComponent<SkisController>();
  return skis ? skis->idSkis : std::string();
}

void PageConstructHero::CallStart() {
  // Lets Update ignore a Back press made in the frame the page opened, which would otherwise close
  // it again at once.
  frameStarted_ = world().time().frameCount();
  ChangeAllLanguage();
  if (textValueHero) colorOriginButBuyHero = textValueHero->color();
  if (textValueSkis) colorOriginButBuySkis = textValueSkis->color();
  SetNumber(textKey, Modules::totalKey);
  SetNumber(textCoin, Modules::totalCoin);
  // Viewing starts from the items in use. This comes before the tab opens, because both the
  // preview and the thumbnails are matched against these codes.
  codeHeroChoose = Modules::codeHeroUse;
  codeSkisChoose = Modules::codeSkisUse;
  if (textHighScore)
    if (auto* count = textHighScore->gameObject().GetComponent<EffectUpScore>())
      count->StartEffect(Modules::totalScore);
  // Opens on the characters tab, without the click sound as nobody pressed its button.
  ButtonBuyHeroClick(false);
}

void PageConstructHero::Update() {
  if (world().input().GetKeyDown(engine::Key::Back) && world().time().frameCount() != frameStarted_)
    ButtonGoHomeClick();
}

void PageConstructHero::ChangeAllLanguage() {
  using L = AllLanguages;
  L::SetText(textPlay.get(), L::menuPlay);
  L::SetText(textCharactersA.get(), L::heroCharacters);
  L::SetText(textCharactersB.get(), L::heroCharacters);
  L::SetText(textHoverboardA.get(), L::heroHoverboard);
  L::SetText(textHoverboardB.get(), L::heroHoverboard);
  // The value and note labels get only their font here; their texts depend on the chosen item and
  // are written by LoadHeroChoose and LoadSkisChoose.
  if (textValueHero) textValueHero->SetFont(L::FontA());
  if (textValueSkis) textValueSkis->SetFont(L::FontA());
  if (textNoteHero) textNoteHero->SetFont(L::FontB());
  if (textNoteSkis) textNoteSkis->SetFont(L::FontB());
}

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
  AndroidTool::single().Ad2Func();
  if (playAudio) ButtonSound();
  if (panelBuyHero) panelBuyHero->SetActive(true);
  if (panelBuySkis) panelBuySkis->SetActive(false);
  LoadListHero();
  // The preview is ready now, while the thumbnails follow over the next physics steps.
  LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
  AndroidTool::single().Ad2Func();
  if (playAudio) ButtonSound();
  if (panelBuyHero) panelBuyHero->SetActive(false);
  if (panelBuySkis) panelBuySkis->SetActive(true);
  LoadListSkis();
  // Makes no rider of its own: it poses the preview that LoadHeroChoose left, so the characters
  // tab has to be loaded first, as CallStart does.
  LoadSkisChoose();
}

// ---- thumbnails, one per physics step ----

namespace {
void ClearChildren(engine::World& w, const ObjectRef& content) {
  if (!content) return;
  // Counts down without the unsigned index passing below 0: three children are visited as 2, 1, 0.
  for (size_t i = content->childCount(); i-- > 0;) {
    GameObject* child = content->GetChild(i);
    // Out of the list at once: the destroy itself waits for the end of the frame.
    child->SetActive(false);
    w.Destroy(child);
  }
}

// Thumbnails stand in a row, one spacing apart.
void PlaceInRow(GameObject& item, float spacing, int index) {
  // The template's own place is the start of the row: with x at 50 and a spacing of 100, index 2
  // lands at 250.
  if (auto* rect = item.GetComponent<engine::ui::RectTransform>())
    rect->SetAnchoredPosition({rect->anchoredPosition().x + spacing * static_cast<float>(index),
                               rect->anchoredPosition().y});
}

// The offsets are set by hand per item; an index without one leaves the row where it is.
void ScrollTo(const ObjectRef& content, const std::vector<float>& offsets, int index) {
  if (!content || index < 0 || static_cast<size_t>(index) >= offsets.size()) return;
  if (auto* rect = content->GetComponent<engine::ui::RectTransform>())
    rect->SetAnchoredPosition({offsets[static_cast<size_t>(index)], rect->anchoredPosition().y});
}
}  // namespace

// Only queues the work. Resetting the counter along with the children means that a tab reopened
// halfway through starts its row again, with no doubles.
void PageConstructHero::LoadListHero() {
  ClearChildren(world(), contentHero);
  mesLoadListHero = true;
  runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
  ClearChildren(world(), contentSkis);
  mesLoadListSkis = true;
  runLoadListSkis = 0;
}

// The two rows have separate flags and counters, so one step can add a thumbnail to each.
void PageConstructHero::FixedUpdate() {
  if (mesLoadListHero) BuildThumbHero();
  if (mesLoadListSkis) BuildThumbSkis();
}

void PageConstructHero::BuildThumbHero() {
  const auto& heroes = Heroes();
  // The check comes before the build, so five heroes take five steps and a sixth to finish.
  // Scrolling waits for that last step, when indexChooseHero has been found. A lacking template or
  // container also ends the job here.
  if (static_cast<size_t>(runLoadListHero) >= heroes.size() || !itemTempHero || !contentHero) {
    mesLoadListHero = false;
    ScrollTo(contentHero, valueScrollHero, indexChooseHero);
    return;
  }
  // Counted up before the empty-slot check; otherwise an empty slot would be tried again on every
  // step. Its place in the row stays free, since i also sets the position.
  const int i = runLoadListHero++;
  const ObjectRef& hero = heroes[static_cast<size_t>(i)];
  if (!hero) return;
  engine::World& w = world();
  GameObject* item = w.Instantiate(*itemTempHero, contentHero.get());
  PlaceInRow(*item, spacingThumb, i);
  const RoofLinks::HeroCard card = Roof().HeroCardOf(*hero);
  auto* thumb = item->GetComponent<ChangeImageClick>();
  if (thumb) thumb->codeObject = card.id;
  GameObject* model =
      w.Instantiate(*hero, pointShowThumHero, engine::Quaternion::Identity(), nullptr);
  model->transform().SetLocalScale(scaleShowThumHero);
  model->transform().SetLocalEulerAngles(kHeroFacing);
  Roof().ShowHeroMenu(*model);
  // The template must keep its sale badge as child 0.
  if (GameObject* badge = item->GetChild(0))
    ShowSale(badge->GetComponent<engine::ui::Image>(), card.iconSale);
  model->SetParent(item, false);
  // Without this script the thumbnail is shown but cannot be marked as chosen.
  if (!thumb) return;
  if (card.id == codeHeroChoose) {
    thumb->OpenImageFront();
    indexChooseHero = i;
  } else {
    thumb->CloseImageFront();
  }
}

// Works as BuildThumbHero does, but reads the code and the badge from the board's SkisController;
// a board without one gets an empty code and no badge.
void PageConstructHero::BuildThumbSkis() {
  const auto& boards = Boards();
  if (static_cast<size_t>(runLoadListSkis) >= boards.size() || !itemTempSkis || !contentSkis) {
    mesLoadListSkis = false;
    ScrollTo(contentSkis, valueScrollSkis, indexChooseSkis);
    return;
  }
  const int i = runLoadListSkis++;
  const ObjectRef& board = boards[static_cast<size_t>(i)];
  if (!board) return;
  engine::World& w = world();
  GameObject* item = w.Instantiate(*itemTempSkis, contentSkis.get());
  PlaceInRow(*item, spacingThumb, i);
  auto* skis = board->GetComponent<SkisController>();
  const std::string code = skis ? skis->idSkis : std::string();
  auto* thumb = item->GetComponent<ChangeImageClick>();
  GameObject* model =
      w.Instantiate(*board, pointShowThumSkis, engine::Quaternion::Identity(), nullptr);
  model->transform().SetLocalScale(scaleShowThumSkis);
  model->transform().SetLocalEulerAngles(kSkisThumbAngles);
  model->AddComponent<RotateZModels>()->originAngle = kSkisThumbAngles;
  if (GameObject* badge = item->GetChild(0))
    ShowSale(badge->GetComponent<engine::ui::Image>(), skis ? skis->iconSale.get() : nullptr);
  model->SetParent(item, false);
  if (!thumb) return;
  thumb->codeObject = code;
  // Compared with the viewed code, not the one in use, so a row rebuilt later still marks what the
  // player was looking at.
  if (code == codeSkisChoose) {
    thumb->OpenImageFront();
    indexChooseSkis = i;
  } else {
    thumb->CloseImageFront();
  }
}

// ---- viewing ----

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
  ButtonSound();
  codeHeroChoose = codeHero;
  LoadHeroChoose();
  ResetButtonListHero(codeHero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
  ButtonSound();
  codeSkisChoose = codeSkis;
  LoadSkisChoose();
  ResetButtonListSkis(codeSkis);
}

namespace {
void CloseOthers(const ObjectRef& content, const std::string& codeActive) {
  if (!content) return;
  // Thumbnails still waiting to be destroyed may be among these children; closing them does no
  // harm to the new row.
  for (size_t i = 0; i < content->childCount(); ++i)
    if (auto* thumb = content->GetChild(i)->GetComponent<ChangeImageClick>())
      if (thumb->codeObject != codeActive) thumb->CloseImageFront();
}
}  // namespace

void PageConstructHero::ResetButtonListHero(const std::string& codeActive) {
  CloseOthers(contentHero, codeActive);
}

void PageConstructHero::ResetButtonListSkis(const std::string& codeActive) {
  CloseOthers(contentSkis, codeActive);
}

void PageConstructHero::LoadHeroChoose() {
  engine::World& w = world();
  if (heroChooseShow) w.Destroy(heroChooseShow.get());
  // Cleared before the search, so an unknown code leaves no pointer to the destroyed preview.
  heroChooseShow = nullptr;
  const auto& heroes = Heroes();
  size_t i = 0;
  RoofLinks::HeroCard card;
  for (; i < heroes.size(); ++i) {
    if (!heroes[i]) continue;
    card = Roof().HeroCardOf(*heroes[i]);
    if (card.id == codeHeroChoose) break;
  }
  // No hero has this code: the preview stays empty and the labels keep their last texts.
  if (i == heroes.size()) return;
  GameObject* show =
      w.Instantiate(*heroes[i], pointShowHero, engine::Quaternion::Identity(), nullptr);
  Modules::SetLayer(show, "PXR-Hero", true);
  show->SetParent(Modules::containHeroConstruct.get(), true);
  // Set after the parent, so that scale and angles count relative to the page's container.
  show->transform().SetLocalScale(scaleShowHero);
  show->transform().SetLocalEulerAngles(kHeroFacing);
  Roof().ShowHeroMenu(*show);
  heroChooseShow = show;
  ShowSale(iconHeroSale.get(), card.iconSale);
  if (textNoteHero) textNoteHero->SetText(Entry(AllLanguages::heroInfoHero, card.note));
  std::string value = shop::PriceText(card.cost);
  // The order decides: a hero in use is normally unlocked as well, and must read as selected. The
  // price is left for heroes that are neither.
  if (codeHeroChoose == Modules::codeHeroUse)
    value = AllLanguages::Text(AllLanguages::heroSelected);
  else if (Contains(Modules::listHeroUnlock, codeHeroChoose))
    value = AllLanguages::Text(AllLanguages::heroUnlocked);
  // While "NOT ENOUGH" shows, the label is left alone. The new text is still stored below, so the
  // reset writes this hero's value and not that of the one viewed before.
  if (textValueHero && !showErrorHero) textValueHero->SetText(value);
  valueOriginButBuyHero = value;
  // Voices are matched by list position; a hero beyond the last clip is silent.
  if (i < audioHero.size()) PlayAudioHero(audioHero[i]);
}

void PageConstructHero::LoadSkisChoose() {
  const auto& boards = Boards();
  size_t i = 0;
  for (; i < boards.size(); ++i)
    if (boards[i] && SkisId(*boards[i]) == codeSkisChoose) break;
  if (i == boards.size()) return;
  GameObject& board = *boards[i];
  auto* skis = board.GetComponent<SkisController>();
  // The same model is moved onto the board, not copied. Going back to the characters tab destroys
  // it and builds a fresh one in the standing pose.
  if (heroChooseShow) {
    GameObject& rider = *heroChooseShow;
    rider.SetParent(Modules::containHeroConstruct.get(), true);
    rider.transform().SetPosition(pointShowSkis);
    rider.transform().SetLocalScale(scaleShowSkis);
    rider.transform().SetLocalEulerAngles(kRiderAngles);
    Roof().ShowHeroOnSkis(rider, board);
  }
  ShowSale(iconSkisSale.get(), skis ? skis->iconSale.get() : nullptr);
  if (textNoteSkis)
    textNoteSkis->SetText(Entry(AllLanguages::heroInfoHoverboard, skis ? skis->noteSkis : 0));
  std::string value = shop::PriceText(skis ? skis->costSkis : 0);
  // Same order as for heroes: selected, then unlocked, then the price.
  if (codeSkisChoose == Modules::codeSkisUse)
    value = AllLanguages::Text(AllLanguages::heroSelected);
  else if (Contains(Modules::listSkisUnlock, codeSkisChoose))
    value = AllLanguages::Text(AllLanguages::heroUnlocked);
  if (textValueSkis && !showErrorSkis) textValueSkis->SetText(value);
  valueOriginButBuySkis = value;
}

// ---- buying and selecting ----

void PageConstructHero::ButtonCoinHeroClick() {
  // The label holds the error text during this second, and the price below is read from that
  // label.
  if (showErrorHero) return;
  ButtonSound();
  if (!Contains(Modules::listHeroUnlock, codeHeroChoose)) {
    const int price = textValueHero ? Modules::IntParseFast(textValueHero->text()) : 0;
    // Having exactly the price is enough: 300 coins buy an item for 300 and leave 0. With 299
    // nothing is taken or unlocked, and the hero in use stays.
    if (Modules::totalCoin < price) {
      ShowMessageErrorHero(AllLanguages::Text(AllLanguages::heroNotEnough));
      return;
    }
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    SetNumber(textCoin, Modules::totalCoin);
    Modules::listHeroUnlock.push_back(codeHeroChoose);
    Modules::SaveListHeroUnlock();
  }
  // Reached after a purchase and also for a hero unlocked earlier, which is selected without
  // paying.
  if (textValueHero) textValueHero->SetText(AllLanguages::Text(AllLanguages::heroSelected));
  valueOriginButBuyHero = AllLanguages::Text(AllLanguages::heroSelected);
  Modules::codeHeroUse = codeHeroChoose;
  Modules::SaveBodyHero();
  // The main page builds its menu again with the new choice when the player goes back.
  Modules::statusGame = StatusGame::over;
}

// The same steps for boards, with their own error flag, so a refusal on one tab does not block the
// other.
void PageConstructHero::ButtonCoinSkisClick() {
  if (showErrorSkis) return;
  ButtonSound();
  if (!Contains(Modules::listSkisUnlock, codeSkisChoose)) {
    const int price = textValueSkis ? Modules::IntParseFast(textValueSkis->text()) : 0;
    if (Modules::totalCoin < price) {
      ShowMessageErrorSkis(AllLanguages::Text(AllLanguages::heroNotEnough));
      return;
    }
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    SetNumber(textCoin, Modules::totalCoin);
    Modules::listSkisUnlock.push_back(codeSkisChoose);
    Modules::SaveListSkisUnlock();
  }
  if (textValueSkis) textValueSkis->SetText(AllLanguages::Text(AllLanguages::heroSelected));
  valueOriginButBuySkis = AllLanguages::Text(AllLanguages::heroSelected);
  Modules::codeSkisUse = codeSkisChoose;
  Modules::SaveSkisHero();
  // Read by ButtonPlayClick and ButtonGoHomeClick, which then rebuild the main page with this
  // board.
  Modules::statusGame = StatusGame::over;
}

void PageConstructHero::ShowMessageErrorHero(const std::string& textError) {
  showErrorHero = true;
  if (textValueHero) {
    textValueHero->SetText(textError);
    textValueHero->SetColor(colorError);
  }
  // The method is called by its name, so renaming it means changing this string too.
  Invoke("ResetValueOriginHero", kErrorSeconds);
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) {
  showErrorSkis = true;
  if (textValueSkis) {
    textValueSkis->SetText(textError);
    textValueSkis->SetColor(colorError);
  }
  Invoke("ResetValueOriginSkis", kErrorSeconds);
}

// Ends the error second: clicks count again, and the label takes the latest stored value and its
// normal colour.
void PageConstructHero::ResetValueOriginHero() {
  showErrorHero = false;
  if (!textValueHero) return;
  textValueHero->SetText(valueOriginButBuyHero);
  textValueHero->SetColor(colorOriginButBuyHero);
}

void PageConstructHero::ResetValueOriginSkis() {
  showErrorSkis = false;
  if (!textValueSkis) return;
  textValueSkis->SetText(valueOriginButBuySkis);
  textValueSkis->SetColor(colorOriginButBuySkis);
}

void PageConstructHero::PlayAudioHero(const ClipRef& clip) {
  // A hero without a clip leaves the source untouched.
  if (!audioVoice || !clip) return;
  audioVoice->clip = clip;
  audioVoice->Play();
}

// ---- leaving ----

void PageConstructHero::LeaveTo(const ObjectRef& root) {
  // The next page is switched on before this one is switched off; an unset page is skipped.
  if (root) root->SetActive(true);
  if (Modules::containHeroConstruct) Modules::containHeroConstruct->SetActive(false);
}

void PageConstructHero::ButtonPlayClick() {
  ButtonSound();
  // Set before the main page is reset or asked to check it, so that the run can start without
  // another tap.
  Modules::autoTapPlay = true;
  LeaveTo(Modules::containMainGame);
  // Over means that the menu must be built anew, after a finished run or a new choice here;
  // otherwise the standing one is used.
  if (Modules::statusGame == StatusGame::over)
    Roof().ResetMainPage();
  else
    Roof().CheckTapNow();
}

void PageConstructHero::ButtonGoHomeClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  LeaveTo(Modules::containMainGame);
  if (Modules::statusGame == StatusGame::over) Roof().ResetMainPage();
}

void PageConstructHero::ButtonRankClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  LeaveTo(Modules::containAchievement);
  // Starts the page after LeaveTo has made it active. The status is left as it is, so a pending
  // rebuild of the main page is not lost.
  if (Modules::containAchievement) Roof().StartPage(*Modules::containAchievement);
}
