#pragma once

// Mouse pointer codes.
namespace MousePointer {
constexpr int Default = 0;
constexpr int Hourglass = 11;
} // namespace MousePointer

// What shows the pointer on the screen; a program with windows installs one. Without it the
// stack only remembers the code it would show.
class PointerDisplay
{
public:
    virtual ~PointerDisplay() = default;
    virtual int current() const = 0;
    virtual void set(int pointer) = 0;
};

void setPointerDisplay(PointerDisplay *display);
int currentMousePointer();

// Shows a pointer now, leaving the stack as it is.
void setMousePointer(int pointer);

// A stack of pointers for nested busy phases.
void PushMousePointer(int pointer);
void PopMousePointer(bool clear = false);
int mousePointerDepth();

// Shows the hourglass for the lifetime of the guard.
class HourglassGuard
{
public:
    HourglassGuard() { PushMousePointer(MousePointer::Hourglass); }
    ~HourglassGuard() { PopMousePointer(); }
    HourglassGuard(const HourglassGuard &) = delete;
    HourglassGuard &operator=(const HourglassGuard &) = delete;
};
