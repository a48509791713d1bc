#include "Window.h"

#include <epoxy/gl.h>
#include <sched.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "LeakReports.h"
#include "render/SceneTarget.h"

namespace app {

namespace {
// Mesa's software renderer starts one drawing thread per CPU of the machine, even when the
// process may only run on a few of them; the extra threads then just take turns with the game.
// Tell it how many CPUs we really have (a value set by the user wins).
void FitSoftwareRendererThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  int allowed = CPU_COUNT(&set);
  if (allowed > 0 && static_cast<unsigned>(allowed) < std::thread::hardware_concurrency())
    setenv("LP_NUM_THREADS", std::to_string(allowed).c_str(), 0);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
  FitSoftwareRendererThreads();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE,
                      ScreenNeedsDepth(s.width, s.height, s.renderScale) ? 24 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;

  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow("Lanerush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                s.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL context is older than 3.3";
    return nullptr;
  }
  w->SetVSync(s.vsync);
  return w;
}

Window::~Window() {
  KeepLibrariesForLeakReports();  // the GL driver's, before it unloads them
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::WindowSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

void Window::SetVSync(bool on) {
  int interval = on ? 1 : 0;
  if (interval == swapInterval_) return;
  swapInterval_ = interval;
  SDL_GL_SetSwapInterval(interval);
}

std::string Window::Description() const {
  auto text = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

}  // namespace app
