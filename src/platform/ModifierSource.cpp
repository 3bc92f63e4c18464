/*
 * Chooses where modifier keys are read from: the installed source if there is one, else a keyboard
 * source that queries the window system on each call.
 */
#include "platform/ModifierSource.h"

#include <QGuiApplication>

namespace cv {

namespace {
ModifierSource* g_installed = nullptr;
}

Qt::KeyboardModifiers KeyboardModifierSource::current() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

ModifierSource& ModifierSource::instance()
{
    static KeyboardModifierSource keyboard;
    return g_installed ? *g_installed : keyboard;
}

void ModifierSource::install(ModifierSource* source)
{
    g_installed = source;
}

} // namespace cv
