// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "store/farm_store.h"
#include "store/kept_farm.h"
#include "ui/tfmabout.h"
#include "ui/tfmluck.h"
#include "ui/tfmtallowick.h"

#include <memory>

namespace tallowick::ui {

// The program's windows, made and wired as the program runs them, for the
// program and for its tests alike: the main window, then the hidden Authors
// window, both living as long as this; the luck window is built when the
// player first asks for it, so that the main window shows without waiting
// for it. The store of the player's farms, kept in `farm`, is built with it
// and outlives every window that shows it.
class ProgramWindows {
public:
    explicit ProgramWindows(store::KeptFarm farm);
    ~ProgramWindows();

    TFmTallowick FmTallowick;

    // The Authors and luck windows, each built when first asked for: the
    // main window's first frame waits for neither.
    TFmAbout& FmAbout();
    TFmLuck& FmLuck();

private:
    store::KeptFarm farm_;
    // Declared before the windows: gone after them, keeping what waits.
    std::unique_ptr<store::FarmStore> store_;
    std::unique_ptr<TFmAbout> fmAbout_;
    std::unique_ptr<TFmLuck> fmLuck_;
};

} // namespace tallowick::ui
