// The game's window with its OpenGL 3.3 core context (functions loaded through libepoxy).
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace app {

struct WindowSettings {
  int width = 480, height = 800;
  bool fullscreen = false;
  bool vsync = false;
  bool hidden = false;  // drawn but never shown (a video's frames)
  // The scene's render scale as asked for (0: the default for the size). A scene drawn below
  // full resolution has its own depth buffer, and a screen without one lets Mesa's software
  // renderer fill the stretch and the interface through its much faster linear path.
  float renderScale = 0;
};

class Window {
 public:
  // Null, with the reason in `error`, when there is no display or no GL 3.3 context; the video
  // subsystem of SDL must be running.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // Size in pixels of what GL draws (larger than the window's size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void SetVSync(bool on);
  void Swap() { SDL_GL_SwapWindow(window_); }
  // "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6" and the like.
  std::string Description() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int swapInterval_ = -2;
};

}  // namespace app
