#include "DebugHook.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "engine/Engine.h"
#include "engine/rooms/RoomClient.h"
#include "engine/ui/RectTransform.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "roof/PageMainGame.h"

namespace web {
namespace {

engine::World* current = nullptr;
int frames = 0;
int lastDrawCalls = 0;
double lastFrameMs = 0;
std::string answer;

// A room client of its own, apart from the game's, that the tests connect to a room server to
// see the browser's WebSocket carry the room protocol.
struct RoomProbe {
  engine::rooms::RoomClient client;
  std::string note = "idle";
};
RoomProbe* probe = nullptr;

bool Shown(const ObjectRef& o) {
  return o && o->activeInHierarchy();
}

// The menu is up and waits for a tap: no box in front of it.
bool MenuReady() {
  if (Modules::statusGame != StatusGame::menu) return false;
  PageMainGame* page = PageMainGame::Main();
  return page && Shown(page->containUIMenu) && page->CheckNoMessageShow() && !Shown(page->rateBox);
}

// Depth first, the first object of that name that is active in the scene.
engine::GameObject* FindShown(engine::GameObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (engine::GameObject* found = FindShown(*o.GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

void NoteFrame(engine::World& world, double nowMs, int drawCalls) {
  current = &world;
  ++frames;
  lastDrawCalls = drawCalls;
  lastFrameMs = nowMs;
  if (probe) probe->client.Poll();
}

void ShowFailure(const std::string& why) {
  EM_ASM(
      {
        if (Module.showFailure) Module.showFailure(UTF8ToString($0));
      },
      why.c_str());
}

}  // namespace web

// A JSON object: {"scene", "status", "menu", "lane", "heroX", "frames", "timeMs", "drawCalls",
// "profileRead" (the store was read from a saved profile at start), "profileEntries"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_state() {
  using namespace web;
  if (!current) return "{\"frames\":0}";
  const HeroController* hero = HeroController::Main();
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "{\"scene\":\"%s\",\"status\":%d,\"menu\":%s,\"lane\":%d,\"heroX\":%.3f,"
                "\"frames\":%d,\"timeMs\":%.1f,\"drawCalls\":%d,\"profileRead\":%s,"
                "\"profileEntries\":%d}",
                current->sceneName().c_str(), static_cast<int>(Modules::statusGame),
                MenuReady() ? "true" : "false", hero ? hero->numberLaneNew : 0,
                hero ? static_cast<double>(hero->transform().position().x) : 0.0, frames,
                lastFrameMs, lastDrawCalls, current->prefs().readFromFile() ? "true" : "false",
                static_cast<int>(current->prefs().size()));
  answer = buffer;
  return answer.c_str();
}

// The centre of the first shown widget of that name, in CSS pixels from the
// canvas's top-left corner as "x,y" (for a tap), or "" when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_widget(const char* name) {
  using namespace web;
  answer.clear();
  if (!current) return answer.c_str();
  engine::GameObject* o = nullptr;
  for (const auto& root : current->roots())
    if ((o = FindShown(*root, name))) break;
  if (!o) return answer.c_str();
  auto* rect = o->GetComponent<engine::ui::RectTransform>();
  if (!rect) return answer.c_str();
  const engine::Vector2 c = rect->ScreenBounds().center();
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double w = current->input().screenWidth(), h = current->input().screenHeight();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f,%.1f", c.x / w * cssW, cssH - c.y / h * cssH);
  answer = buffer;
  return answer.c_str();
}

// An integer entry of the profile as the game holds it (-1 when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE int lanerush_profile_int(const char* key) {
  using namespace web;
  return current ? current->prefs().GetInt(key, -1) : -1;
}

// Connects the test's own room client to a room server ("ws://127.0.0.1:8640").
extern "C" EMSCRIPTEN_KEEPALIVE void lanerush_room_probe(const char* address) {
  using namespace web;
  if (!probe) {
    probe = new RoomProbe();
    auto& events = probe->client.events();
    events.connected = [] { probe->note = "connected"; };
    events.roomCreated = [] { probe->note = "in a room"; };
    events.disconnected = [](std::string reason) { probe->note = "disconnected: " + reason; };
  }
  probe->client.Connect(address, "browser-check");
  probe->note = "connecting";
}

// {"note", "actor", "pingMs"} of the test's room client; it creates a room once connected.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanerush_room_state() {
  using namespace web;
  if (!probe) return "{\"note\":\"idle\"}";
  auto& c = probe->client;
  if (probe->note == "connected" && c.inLobby()) {
    c.CreateRoom("browser-check", 2);
    probe->note = "creating a room";
  }
  std::string note;
  for (char ch : probe->note.substr(0, 300))
    note += ch == '"' || ch == '\\' ? '\'' : (static_cast<unsigned char>(ch) < 32 ? ' ' : ch);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "{\"note\":\"%s\",\"actor\":%d,\"pingMs\":%d}", note.c_str(),
                c.localActor(), c.pingMs());
  answer = buffer;
  return answer.c_str();
}
