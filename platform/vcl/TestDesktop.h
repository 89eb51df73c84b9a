// A scripted desktop for GoogleTest tests: installed for its lifetime, every
// failure of the script is a test failure. Include only from tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/vcl/ScriptedDesktop.h"

class TTestDesktop : public ScriptedDesktop {
 public:
  TTestDesktop() {
    OnFailure = [](const std::string& message) { ADD_FAILURE() << "desktop: " << message; };
    FPrevious = SetDesktop(this);
  }
  ~TTestDesktop() override { SetDesktop(FPrevious); }

 private:
  TDesktop* FPrevious = nullptr;
};
