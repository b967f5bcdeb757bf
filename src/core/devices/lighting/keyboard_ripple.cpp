#include "core/devices/lighting/keyboard_ripple.h"

namespace pinecrest::devices {

namespace {

constexpr int kLast = kMatrixColumns - 1;

uint8_t Up(uint8_t bits) { return static_cast<uint8_t>(bits >> 1); }
uint8_t Down(uint8_t bits) { return static_cast<uint8_t>(bits << 1); }

}  // namespace

void StartRipple(KeyboardEffectState& state, int position) {
    if (position < 0 || position >= kMaxLights) return;
    const MatrixCell cell = kMatrixCellOf[static_cast<std::size_t>(position)];
    if (cell.column >= kMatrixColumns) return;
    const auto bit = static_cast<uint8_t>(1u << cell.row);
    state.waveA[cell.column] |= bit;
    state.waveB[cell.column] |= bit;
    state.waveC[cell.column] |= bit;
    state.waveD[cell.column] |= bit;
}

void LightRippleFronts(KeyboardEffectState& state, bool colourful) {
    for (int c = 0; c < kMatrixColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const uint8_t fronts = state.waveA[i] | state.waveB[i] | state.waveC[i] | state.waveD[i];
        if (fronts == 0) continue;
        for (int r = 0; r < kMatrixRows; ++r) {
            if (!(fronts & (1u << r))) continue;
            const uint8_t position = kKeyMatrix[i][static_cast<std::size_t>(r)];
            if (position == kNoLight) continue;
            state.glow[position] = 255;
            if (colourful) state.hue[position] = static_cast<uint8_t>(state.Random(kWheelSteps));
        }
    }
}

void SpreadRipple(KeyboardEffectState& state) {
    // A front cell either moves one column outwards on its row or stays in its
    // column and moves one row; together the copies trace a growing diamond.
    // The edge columns step their rows like every other column, so a front
    // that reaches the edge runs off the board instead of staying lit there.
    auto& a = state.waveA;
    auto& d = state.waveD;
    for (int c = 0; c < kLast; ++c) {
        const auto i = static_cast<std::size_t>(c);
        a[i] = Up(a[i]) | a[i + 1];
        d[i] = Down(d[i]) | d[i + 1];
    }
    a[kLast] = Up(a[kLast]);
    d[kLast] = Down(d[kLast]);

    auto& b = state.waveB;
    auto& cw = state.waveC;
    for (int c = kLast; c > 0; --c) {
        const auto i = static_cast<std::size_t>(c);
        b[i] = Up(b[i]) | b[i - 1];
        cw[i] = Down(cw[i]) | cw[i - 1];
    }
    b[0] = Up(b[0]);
    cw[0] = Down(cw[0]);
}

void SpreadRippleSideways(KeyboardEffectState& state) {
    for (int c = 0; c < kLast; ++c) state.waveD[static_cast<std::size_t>(c)] = state.waveD[static_cast<std::size_t>(c) + 1];
    state.waveD[kLast] = 0;
    for (int c = kLast; c > 0; --c) state.waveB[static_cast<std::size_t>(c)] = state.waveB[static_cast<std::size_t>(c) - 1];
    state.waveB[0] = 0;
    state.waveA.fill(0);
    state.waveC.fill(0);
}

}  // namespace pinecrest::devices
