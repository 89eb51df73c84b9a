#include "common/LibApp.h"

TApplication& LibraryApplication() {
  // The module's application object, like the runtime's own: created on first
  // use and holding no state of a command beyond the lent window handle.
  static TApplication application("Mosvantrel");
  return application;
}
