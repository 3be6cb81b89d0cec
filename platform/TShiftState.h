#pragma once

// The held mouse buttons and modifier keys at the moment of a pointer event.
enum class TShiftStateFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
};

class TShiftState
{
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateFlag flag) : m_bits(static_cast<unsigned>(flag)) {}

    constexpr bool testFlag(TShiftStateFlag flag) const
    {
        return (m_bits & static_cast<unsigned>(flag)) != 0;
    }
    constexpr TShiftState &setFlag(TShiftStateFlag flag, bool on = true)
    {
        m_bits = on ? m_bits | static_cast<unsigned>(flag) : m_bits & ~static_cast<unsigned>(flag);
        return *this;
    }

    friend constexpr bool operator==(TShiftState, TShiftState) = default;
    friend constexpr TShiftState operator|(TShiftState a, TShiftState b)
    {
        TShiftState sum;
        sum.m_bits = a.m_bits | b.m_bits;
        return sum;
    }

private:
    unsigned m_bits = 0;
};

constexpr TShiftState operator|(TShiftStateFlag a, TShiftStateFlag b)
{
    return TShiftState(a) | TShiftState(b);
}

// Painting and dragging answer the left button alone: no other button, and
// none of Shift, Ctrl and Alt.
constexpr bool isLeftButtonOnly(TShiftState Shift)
{
    return Shift == TShiftStateFlag::ssLeft;
}
