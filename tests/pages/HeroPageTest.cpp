// The character page on the real main scene: the thumbnails made one per physics step and
// scrolled to the chosen one, buying, the refusal for too few coins, selecting what is owned,
// the choice saved for a second launch and used by the next run, a locked choice never run, the
// thumbnail camera, the spare board on the back, the voices and the sale badges.
#include <algorithm>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"
#include "hero/HeroController.h"
#include "hero/ItemAddHero.h"
#include "pages/ChangeImageClick.h"
#include "pages/PageConstructHero.h"
#include "pages/PageShopItems.h"
#include "pages/ThumbnailCamera.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// Plays the character page through the real scene: the helpers press buttons by name, advance
// frames, then compare the page's labels, the live models and the values held in Modules. The
// fixture keeps the page pointer, which OpenPage sets and Value and most purchase checks read, so
// a test has to load the scene and open the page before it uses them. Prices and ownership come
// from the game's own content, so a change of that content shows up here as changed numbers.
// Checks on a run or on the content lists work on Modules and Roof alone and leave the page
// pointer null.
class HeroPage : public GameFixture {
 protected:
  // Looks only under roots that are active, in the order menu, shop, character page, and takes the
  // first object of that name. A test must therefore be on the right page before it clicks. The
  // assertion leaves this helper only, so the calling test goes on after a failure.
  void Click(const char* name) {
    GameObject* found = nullptr;
    for (const ObjectRef* root :
         {&Modules::containMainGame, &Modules::containShopItem, &Modules::containHeroConstruct})
      if (!found && (*root)->activeSelf()) found = (*root)->FindDeep(name);
    ASSERT_NE(found, nullptr) << name;
    // The named object itself must carry the Button; a child's or a parent's button is not
    // searched for.
    found->GetComponent<engine::ui::Button>()->Click();
    // One frame lets the page react before the caller looks at the result.
    StepFrames(1);
  }
  // Needs the main menu on show, because Click finds ButtonHero only under an active root. It
  // fills the page pointer that the other helpers read.
  void OpenPage() {
    Click("ButtonHero");
    page = PageConstructHero::On(Modules::containHeroConstruct);
    ASSERT_NE(page, nullptr);
    StepFrames(20);  // the thumbnails, one per physics step
  }
  // Finds a live thumbnail by its code and returns null when there is none. Inactive children are
  // passed over, since the content can hold items that are not part of the shown list.
  ChangeImageClick* Thumb(const ObjectRef& content, const std::string& code) {
    for (size_t i = 0; i < content->childCount(); ++i)
      if (auto* t = content->GetChild(i)->GetComponent<ChangeImageClick>();
          t && t->codeObject == code && content->GetChild(i)->activeSelf())
        return t;
    return nullptr;
  }
  static bool Owns(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
  }
  // The same label shows either a price or a state such as unlocked, selected or not enough, so
  // this one text tells what the page thinks of the chosen character.
  std::string Value() { return page->textValueHero->text(); }
  PageConstructHero* page = nullptr;
};

// Codes double as positions elsewhere in these tests, for example "004" as index 3, so their order
// in the lists matters as much as their being distinct.
TEST_F(HeroPage, SevenCharactersAndTenBoardsEachWithItsOwnCodeAndDescription) {
  LoadMainScene();
  ASSERT_NE(Modules::listHeroUse, nullptr);
  ASSERT_EQ(Modules::listHeroUse->size(), 7u);
  ASSERT_EQ(Modules::listSkisUse->size(), 10u);
  std::vector<std::string> codes;
  for (size_t i = 0; i < Modules::listHeroUse->size(); ++i) {
    const RoofLinks::HeroCard card = Roof().HeroCardOf(*(*Modules::listHeroUse)[i]);
    // The card's note is the zero-based place in the list, while its id counts from one: the first
    // character has note 0 and id "001".
    EXPECT_EQ(card.note, static_cast<int>(i));
    codes.push_back(card.id);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"001", "002", "003", "004", "005", "006", "007"}));
  // Pads the expected id to three digits: index 8 gives "00" + "9", index 9 gives "0" + "10".
  for (size_t i = 0; i < Modules::listSkisUse->size(); ++i)
    EXPECT_EQ(PageConstructHero::SkisId(*(*Modules::listSkisUse)[i]),
              (i < 9 ? "00" : "0") + std::to_string(i + 1));
}

// Starts the page by hand instead of through its button, so that the count of thumbnails can be
// followed from the very first step. The chosen character is the sixth, far enough along the list
// to need a scroll.
TEST_F(HeroPage, TheListIsMadeOneThumbnailPerStepAndScrollsToTheChosenOne) {
  LoadMainScene();
  Modules::listHeroUnlock = {"001", "006"};
  // The chosen code is also in the unlocked list, so the page has an owned character to scroll to.
  Modules::codeHeroUse = "006";
  Modules::containMainGame->SetActive(false);
  Modules::containHeroConstruct->SetActive(true);
  page = PageConstructHero::On(Modules::containHeroConstruct);
  page->CallStart();
  int steps = 0;
  size_t made = 0;
  // The flag stays up while the list is being made and scrolled; the limit of 40 steps keeps a
  // list that never finishes from hanging the test.
  while (page->mesLoadListHero && steps < 40) {
    StepFrames(1, 0.02);  // one physics step a frame
    ++steps;
    size_t live = 0;
    for (size_t i = 0; i < page->contentHero->childCount(); ++i)
      live += page->contentHero->GetChild(i)->activeSelf() ? 1 : 0;
    // At most one more live item than after the previous step, which is what spreads the cost of
    // making the models over several frames.
    EXPECT_LE(live, made + 1);
    made = live;
  }
  EXPECT_EQ(made, 7u);
  EXPECT_EQ(steps, 8) << "seven thumbnails, then the scroll";
  // Code "006" is index 5, and the same index picks the scroll offset that the content must have
  // reached.
  EXPECT_EQ(page->indexChooseHero, 5);
  EXPECT_FLOAT_EQ(
      page->contentHero->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x,
      page->valueScrollHero[5]);
  // Only the chosen one is lit.
  for (size_t i = 0; i < page->contentHero->childCount(); ++i) {
    GameObject* item = page->contentHero->GetChild(i);
    if (!item->activeSelf()) continue;
    auto* t = item->GetComponent<ChangeImageClick>();
    // Each thumbnail carries both of its colours, so the expected one is read from the item itself
    // and not fixed here.
    EXPECT_EQ(item->GetComponent<engine::ui::Image>()->color(),
              t->codeObject == "006" ? t->colorFontButton : t->colorOriginButton);
  }
}

// Follows one purse through refusal, purchase and free selection, then starts again from the save.
// The order matters: each step relies on the coins and the choice left by the one before.
TEST_F(HeroPage, BuyingRefusingAndSelectingAreSavedForTheNextLaunch) {
  LoadMainScene();
  OpenPage();
  ASSERT_NE(Thumb(page->contentHero, "003"), nullptr);
  page->ButtonHeroClick("003");
  // Reads the price from the label, which works only while the character is not owned; an owned
  // one shows a word there instead of a number.
  const int price = Modules::IntParseFast(Value());
  ASSERT_EQ(price, 4000);
  // Too few coins: "NOT ENOUGH" in red for a second; a press meanwhile does nothing.
  Modules::totalCoin = price - 1;
  // With 3999 coins against a price of 4000 the purchase is one coin short, the closest case that
  // must be refused.
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Value(), AllLanguages::Text(AllLanguages::heroNotEnough));
  EXPECT_EQ(page->textValueHero->color(), engine::Color(1, 0, 0, 1));
  // Now there are coins enough, 4500, so only the message still on show can be what stops the next
  // press.
  Modules::totalCoin = price + 500;
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Modules::totalCoin, price + 500);
  // Just longer than the second the message lasts; after it the label must be back to the price
  // and the button must work again.
  StepSeconds(1.1);
  EXPECT_EQ(Value(), std::to_string(price));
  // Bought: coins spent, selected, owned.
  page->ButtonCoinHeroClick();
  // 4500 coins less the price of 4000.
  EXPECT_EQ(Modules::totalCoin, 500);
  EXPECT_EQ(Value(), AllLanguages::Text(AllLanguages::heroSelected));
  EXPECT_TRUE(Owns(Modules::listHeroUnlock, "003"));
  EXPECT_EQ(Modules::codeHeroUse, "003");
  // An owned one that is not selected shows "UNLOCKED" and is selected for nothing.
  page->ButtonHeroClick("001");
  EXPECT_EQ(Value(), AllLanguages::Text(AllLanguages::heroUnlocked));
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::totalCoin, 500);
  page->ButtonHeroClick("003");
  // Selects the bought character again, so that the relaunch has to bring back this choice and not
  // "001".
  page->ButtonCoinHeroClick();
  // A board: the character on show rides it.
  page->ButtonBuySkisClick(true);
  StepFrames(15);
  // Exactly the price of the board: the purse ends at 0, which shows that having just enough is
  // accepted.
  Modules::totalCoin = 2500;
  page->ButtonSkisClick("003");
  page->ButtonCoinSkisClick();
  EXPECT_EQ(Modules::codeSkisUse, "003");
  EXPECT_EQ(Modules::totalCoin, 0);
  ASSERT_TRUE(page->heroChooseShow);
  EXPECT_NE(page->heroChooseShow->FindDeep("Skis"), nullptr);

  RelaunchGame();
  // The checks that follow read only what this load puts into Modules. The page pointer belongs to
  // the scene before the relaunch and is not used again.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::codeHeroUse, "003");
  EXPECT_EQ(Modules::codeSkisUse, "003");
  EXPECT_TRUE(Owns(Modules::listHeroUnlock, "003"));
  EXPECT_TRUE(Owns(Modules::listSkisUnlock, "003"));
  EXPECT_EQ(Modules::totalCoin, 0);
}

// "005" is chosen but not in the unlocked list, so the character made for the menu must be the
// owned "001". The check asks the live model for its id, because the stored code alone would not
// show which one was made.
TEST_F(HeroPage, ALockedChoiceIsNeverRun) {
  LoadMainScene();
  Modules::listHeroUnlock = {"001"};
  Modules::codeHeroUse = "005";  // as an edited profile could say
  Roof().ResetMainPage();
  StepFrames(2);
  ASSERT_TRUE(Modules::mainCharacter);
  EXPECT_EQ(Roof().HeroId(*Modules::mainCharacter), "001");
}

// Goes the whole way by buttons, with the purse as a running check: 10000 less 500 for the magnet
// is 9500, less 2000 for the character is 7500.
TEST_F(HeroPage, FromTheMenuThroughTheShopAndThisPageToARunWithTheNewCharacter) {
  LoadMainScene();
  Modules::gameGuide = "NO";
  Modules::totalCoin = 10000;
  // Taken before the upgrade, since the later check measures the gain against it and not against
  // fixed times.
  const FloatPair magnetBefore = Modules::GetTimeItemUse(TypeItems::magnet);
  Click("ButtonShop");
  Click("ButUpgrades");
  StepFrames(1);
  GameObject* magnet = Modules::containShopItem->FindDeep("RowMagnet");
  // Searches inside the magnet's row; Click would take the first ButBuy found anywhere on the
  // page.
  magnet->FindDeep("ButBuy")->GetComponent<engine::ui::Button>()->Click();
  StepFrames(1);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
  EXPECT_EQ(Modules::totalCoin, 9500);
  // Back to the menu first: OpenPage can press ButtonHero only while the menu is active.
  Click("ButHome");
  EXPECT_TRUE(Modules::containMainGame->activeSelf());
  OpenPage();
  ChangeImageClick* stella = Thumb(page->contentHero, "002");
  ASSERT_NE(stella, nullptr);
  // Pressing a thumbnail only puts the character on show; buying takes the separate press of
  // ButCoin below.
  stella->gameObject().GetComponent<engine::ui::Button>()->Click();
  StepFrames(1);
  EXPECT_EQ(page->codeHeroChoose, "002");
  Click("ButCoin");
  EXPECT_EQ(Modules::codeHeroUse, "002");
  EXPECT_EQ(Modules::totalCoin, 7500);
  Click("ButPlay");
  // Waits for the run to begin, for 600 frames at most; the assertion after it tells a timeout
  // from a started run.
  for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  ASSERT_TRUE(Modules::mainCharacter);
  EXPECT_EQ(Roof().HeroId(*Modules::mainCharacter), "002");
  const FloatPair magnetNow = Modules::GetTimeItemUse(TypeItems::magnet);
  // One level lengthens both ends of the time range by the same amount.
  EXPECT_FLOAT_EQ(magnetNow.first, magnetBefore.first + Modules::timeAddPerLevel);
  EXPECT_FLOAT_EQ(magnetNow.second, magnetBefore.second + Modules::timeAddPerLevel);
}

// Makes the same checks for both lists, characters first. The boards' list has to be opened and
// filled before its camera has anything to see.
TEST_F(HeroPage, TheThumbnailCameraSeesTheModelsOfTheItemsInItsViewAndDrawsThemOverTheList) {
  LoadMainScene();
  OpenPage();
  StepFrames(1);  // the camera fits itself after the layout
  for (const ObjectRef* content : {&page->contentHero, &page->contentSkis}) {
    if (content == &page->contentSkis) {
      page->ButtonBuySkisClick(true);
      StepFrames(15);
    }
    GameObject* view = (*content)->parent();
    auto* thumbs = view->GetComponent<ThumbnailCamera>();
    ASSERT_NE(thumbs, nullptr);
    engine::Camera* camera = thumbs->view.get();
    ASSERT_TRUE(camera->targetTexture());
    // The picture must show the very texture the camera draws into, otherwise the list would show
    // no models.
    EXPECT_EQ(thumbs->picture->texture(), camera->targetTexture());
    // The texture has the pixels the list covers on the screen.
    const engine::ui::Rect onScreen =
        view->GetComponent<engine::ui::RectTransform>()->ScreenBounds();
    EXPECT_NEAR(camera->targetTexture()->width(), onScreen.width, 1.0f);
    EXPECT_NEAR(camera->targetTexture()->height(), onScreen.height, 1.0f);
    int seen = 0, items = 0;
    for (size_t i = 0; i < (*content)->childCount(); ++i) {
      GameObject* item = (*content)->GetChild(i);
      if (!item->activeSelf()) continue;
      ++items;
      // In a thumbnail child 0 is the sale badge and child 1 the model, so the order of the
      // children matters here.
      GameObject* model = item->GetChild(1);
      ASSERT_NE(model, nullptr);
      // Where the camera sees the model's middle, as a share of the texture, and where the item
      // is, as a share of the list on the screen: the same place.
      const engine::Vector3 p = camera->WorldToScreenPoint(model->transform().position());
      const engine::ui::Rect item2d =
          item->GetComponent<engine::ui::RectTransform>()->ScreenBounds();
      // Both positions become shares of a width, so texture pixels and screen pixels can be
      // compared. A model at pixel 100 of a 400-pixel texture is at 0.25, and its item must lie
      // between 0.20 and 0.30 of the list.
      const float x = p.x / static_cast<float>(camera->pixelWidth());
      const float itemX = (item2d.center().x - onScreen.x) / onScreen.width;
      // Items scrolled out of the view are not compared, only counted in the total.
      if (itemX < 0 || itemX > 1) continue;
      ++seen;
      EXPECT_NEAR(x, itemX, 0.05f) << item->name() << " " << i;
      // Depth must lie between the clip planes, or the model would be cut away although its place
      // on the screen is right.
      EXPECT_GT(p.z, camera->nearClipPlane());
      EXPECT_LT(p.z, camera->farClipPlane());
      for (engine::MeshRenderer* part : model->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_TRUE(camera->cullingMask() & (1u << part->gameObject().layer()))
            << part->gameObject().name();
    }
    // Guards the loop itself: with no item in view every comparison above would be skipped and the
    // test would still pass.
    EXPECT_GE(seen, 4);
    EXPECT_GT(items, seen) << "the list is longer than its view";
    // The showcase camera does not see the thumbnails.
    auto* showcase =
        Modules::containHeroConstruct->Find("MainCamera")->GetComponent<engine::Camera>();
    const engine::Vector3 far =
        showcase->WorldToScreenPoint((*content)->GetChild(0)->GetChild(1)->transform().position());
    // Out of sight means below or above the picture, or behind the camera, where depth is
    // negative.
    EXPECT_TRUE(far.y < 0 || far.y > showcase->pixelHeight() || far.z < 0) << far.y;
  }
}

// Changes the board three times in one scene, so a skin left over from the board before would be
// noticed.
TEST_F(HeroPage, TheSpareBoardOnTheBackIsTheBoardInUse) {
  LoadMainScene();
  Modules::totalSkis = 2;
  Modules::listSkisUnlock = {"001", "003", "007"};
  for (const char* code : {"003", "007", "001"}) {
    Modules::codeSkisUse = code;
    // The menu character is made anew after each change of code, so it and its children are looked
    // up again in every round.
    Roof().ResetMainPage();
    StepFrames(3);
    ASSERT_TRUE(Modules::mainCharacter);
    GameObject* spare = Modules::mainCharacter->FindDeep("SpareSkis");
    ASSERT_NE(spare, nullptr);
    ASSERT_TRUE(spare->activeSelf()) << code;
    GameObject* skin = spare->Find("Skin");
    ASSERT_NE(skin, nullptr) << code;
    GameObject* board = nullptr;
    for (const ObjectRef& b : *Modules::listSkisUse)
      if (PageConstructHero::SkisId(*b) == code) board = b.get();
    ASSERT_NE(board, nullptr);
    // The same parts in the same colours as the board's own, top level.
    std::vector<std::pair<std::string, engine::Color>> want, have;
    for (size_t i = 0; i < board->childCount(); ++i)
      if (auto* r = board->GetChild(i)->GetComponent<engine::MeshRenderer>())
        want.emplace_back(board->GetChild(i)->name(), r->sharedMaterial()->color());
    for (size_t i = 0; i < skin->childCount(); ++i)
      if (auto* r = skin->GetChild(i)->GetComponent<engine::MeshRenderer>())
        have.emplace_back(skin->GetChild(i)->name(), r->sharedMaterial()->color());
    // Two empty lists would compare equal, so the board must have at least one coloured part for
    // the comparison to mean anything.
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(have, want) << code;
    // A deep search must reach the same node as the direct child lookup, so no other Skin deeper
    // down comes first.
    EXPECT_EQ(spare->FindDeep("Skin") == skin, true);
  }
}

// Covers the voice and the badge together, since choosing an item sets both.
TEST_F(HeroPage, EachCharacterSpeaksWithItsOwnVoiceAndItemsOnSaleShowTheBadge) {
  LoadMainScene();
  OpenPage();
  ASSERT_EQ(page->audioHero.size(), Modules::listHeroUse->size());
  for (size_t i = 0; i < page->audioHero.size(); ++i) {
    ASSERT_TRUE(page->audioHero[i]) << i;
    EXPECT_GT(page->audioHero[i]->length(), 0.15f) << i;
    // Compares each clip with all earlier ones by its samples, so two characters sharing one sound
    // under different clips would be caught.
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(page->audioHero[i]->samples(), page->audioHero[j]->samples()) << i << " " << j;
  }
  struct Case {
    const char* code;
    bool sale;
  };
  for (const Case c : {Case{"002", false}, Case{"004", true}, Case{"007", true}}) {
    page->ButtonHeroClick(c.code);
    // Turns a code into a list index: "004" gives 4, less one is 3.
    const size_t index = static_cast<size_t>(std::stoi(c.code) - 1);
    EXPECT_EQ(page->audioVoice->clip, page->audioHero[index]) << c.code;
    EXPECT_TRUE(page->audioVoice->isPlaying()) << c.code;
    // The badge is hidden by an alpha of 0 while its object stays in place, both on the page and
    // on the thumbnail.
    EXPECT_EQ(page->iconHeroSale->color().a, c.sale ? 1.0f : 0.0f) << c.code;
    ChangeImageClick* thumb = Thumb(page->contentHero, c.code);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->gameObject().GetChild(0)->GetComponent<engine::ui::Image>()->color().a,
              c.sale ? 1.0f : 0.0f)
        << c.code;
  }
  page->ButtonBuySkisClick(true);
  StepFrames(15);
  for (const Case c : {Case{"005", false}, Case{"006", true}, Case{"010", true}}) {
    page->ButtonSkisClick(c.code);
    EXPECT_EQ(page->iconSkisSale->color().a, c.sale ? 1.0f : 0.0f) << c.code;
    // A picture is required only when the board is on sale; without a sale either state passes.
    EXPECT_TRUE(page->iconSkisSale->sprite().valid() || !c.sale) << c.code;
  }
}

// Tries all 70 pairs of ten boards and seven characters, because a board finds its place by the
// body code of its rider and a single missing record would show only for that pair.
TEST_F(HeroPage, EveryBoardKnowsWhereItGoesOnEveryCharacter) {
  LoadMainScene();
  for (const ObjectRef& board : *Modules::listSkisUse) {
    const auto* records = board->GetComponent<ItemAddHero>();
    ASSERT_NE(records, nullptr) << board->name();
    for (const ObjectRef& hero : *Modules::listHeroUse) {
      const std::string body = hero->GetComponent<HeroController>()->codeBody;
      const SetupItemBody* found = nullptr;
      for (const SetupItemBody& r : records->setupItem)
        if (r.codeBody == body) found = &r;
      ASSERT_NE(found, nullptr) << board->name() << " on " << hero->name();
      // The record names a node of the skeleton, and the name must exist in this character's own
      // model.
      EXPECT_NE(Modules::GetChildGameObject(hero.get(), found->nameBoneAdd), nullptr)
          << board->name() << " on " << hero->name();
      // Ridden, it hangs under that node.
      GameObject* rider = world().Instantiate(*hero, Modules::containHeroConstruct.get());
      GameObject* made = Modules::SetModelUseItem(rider, body, board.get(), "Skis", true);
      ASSERT_NE(made, nullptr) << board->name() << " on " << hero->name();
      EXPECT_EQ(made->parent()->name(), found->nameBoneAdd);
      world().Destroy(rider);
    }
  }
}

}  // namespace
