#pragma once

#include <QCoreApplication>
#include <QLibrary>

#include <memory>
#include <string>

namespace platform::gui {

// A module's file: the one a test or setting chose, else the copy beside the program. Never
// the library search path: only the copy beside the program is trusted.
inline std::string ModuleFile(const std::string& chosen, const char* fileName) {
    if (!chosen.empty())
        return chosen;
    return (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(fileName))
        .toStdString();
}

// The module loaded with every symbol bound, so that one that does not fit this program fails
// here and not in the middle of its use; null with the loader's reason otherwise.
inline std::unique_ptr<QLibrary> LoadModule(const QString& path, std::string& error) {
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        error = library->errorString().toStdString();
        return nullptr;
    }
    return library;
}

} // namespace platform::gui
