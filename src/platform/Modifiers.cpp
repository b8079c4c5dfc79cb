/*
 * Answers the three modifier queries from the keyboard state the window system reports now, unless
 * a test has forced a State, which wins until std::nullopt clears it.
 */
#include "platform/Modifiers.h"

#include <QGuiApplication>

namespace Modifiers {
namespace {

std::optional<State> &forced()
{
    static std::optional<State> s;
    return s;
}

bool held(Qt::KeyboardModifier m)
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(m);
}

} // namespace

void setForTesting(std::optional<State> state) { forced() = state; }

bool optionKey() { return forced() ? forced()->option : held(Qt::AltModifier); }
bool controlKey() { return forced() ? forced()->control : held(Qt::ControlModifier); }
bool commandKey() { return forced() ? forced()->command : held(Qt::MetaModifier); }

} // namespace Modifiers
