// The window of the stall benchmarks: started in the current folder with a prompt that keeps
// what it was told, shown once its first list page is written.
#pragma once

#include <memory>

#include "mainwindow/main_window.h"
#include "support/fake_prompt.h"
#include "widgets/window_services.h"
#include "window_bench_support.h"

struct ShownWindow {
  FakePrompt prompt;
  WindowServices services;
  std::unique_ptr<MainWindow> window;

  ShownWindow() {
    services.prompt = &prompt;
    window = std::make_unique<MainWindow>(services);
    window->show();
    waitFor([this] { return window->isVisible() && !window->listPageRefreshing(); });
  }
};
