// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "program_windows.h"

#include <optional>
#include <utility>

namespace tallowick::ui {

// Answers the main window's two requests, building the window each one needs at its first request
// and reusing it afterwards. The luck window brings the farm store with it, so nothing opens the
// store before luck is asked for.
ProgramWindows::ProgramWindows(store::KeptFarm farm)
    : farm_(std::move(farm)) {
    QObject::connect(&FmTallowick, &TFmTallowick::authorsRequested, &FmTallowick,
                     [this] { FmAbout().ShowInFront(); });
    QObject::connect(&FmTallowick, &TFmTallowick::luckRequested, &FmTallowick,
                     [this](const std::optional<luck::ReportRow>& row,
                            const QString& mainRateText) { FmLuck().ShowFor(row, mainRateText); });
}

// The windows go first, then the store, which keeps what waits.
ProgramWindows::~ProgramWindows() = default;

TFmAbout& ProgramWindows::FmAbout() {
    if (!fmAbout_) {
        fmAbout_ = std::make_unique<TFmAbout>();
    }
    return *fmAbout_;
}

TFmLuck& ProgramWindows::FmLuck() {
    if (!fmLuck_) {
        // The store comes first because the window is given a reference to it; as store_ is
        // declared earlier, it is also destroyed later.
        store_ = std::make_unique<store::FarmStore>(farm_);
        fmLuck_ = std::make_unique<TFmLuck>(nullptr, *store_);
        fmLuck_->CentreOverAtFirstShow(FmTallowick);
    }
    return *fmLuck_;
}

} // namespace tallowick::ui
