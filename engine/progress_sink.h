#pragma once

#include "engine/fixed_text.h"

namespace cotejo {

using ProgressText = FixedText<20>; // ACCION1, ACCION2

// The three window operations the engine uses: refresh ?ACCION1, ?ACCION2, the whole window.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void refresh_accion1(const ProgressText& ACCION1) = 0;
    virtual void refresh_accion2(const ProgressText& ACCION2) = 0;
    virtual void refresh_window() = 0;
};

class NullProgressSink : public ProgressSink {
public:
    void refresh_accion1(const ProgressText&) override {}
    void refresh_accion2(const ProgressText&) override {}
    void refresh_window() override {}
};

} // namespace cotejo
