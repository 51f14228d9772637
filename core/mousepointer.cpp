/*
 * Shows pointer codes and stacks the earlier ones, so that nested busy phases each restore what
 * they found.
 */
#include "mousepointer.h"

#include <QList>

namespace {

PointerDisplay *g_display = nullptr;
int g_remembered = MousePointer::Default; // the pointer when no display is installed
QList<int> g_stack;

void show(int pointer)
{
    // Spares the display a call that changes nothing.
    if (currentMousePointer() == pointer)
        return;
    if (g_display)
        g_display->set(pointer);
    else
        g_remembered = pointer;
}

} // namespace

void setPointerDisplay(PointerDisplay *display)
{
    g_display = display;
}

int currentMousePointer()
{
    return g_display ? g_display->current() : g_remembered;
}

void setMousePointer(int pointer)
{
    show(pointer);
}

void PushMousePointer(int pointer)
{
    // Must come before show, which replaces the code to be restored.
    g_stack.append(currentMousePointer());
    show(pointer);
}

void PopMousePointer(bool clear)
{
    if (clear)
        g_stack.clear();
    // A pop too many, or one that clears, ends at the default pointer.
    show(g_stack.isEmpty() ? MousePointer::Default : g_stack.takeLast());
}

int mousePointerDepth()
{
    return int(g_stack.size());
}
