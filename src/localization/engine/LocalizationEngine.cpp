// The facade's engine part: the asynchronous load (a frame task on the engine's worker pool) and the
// game's start-up, which wires the device locale and the library log to the engine and loads the
// built-in "localization" resource.
#include <exception>
#include <filesystem>

#include "localization/Localization.h"
#include "localization/culture/platform/DeviceLocale.h"
#include "localization/data/Constants.h"
#include "localization/logging/EngineLogger.h"
#include "localization/utils/StartupPath.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Task.h"
#include "platform/core/WorkerPool.h"

namespace Nuvik::Localization {

namespace {

// What the worker hands to the frame task: the file (null when the factory failed) and the signal.
struct LoadHandoff {
    ::Platform::OneShotSignal done;
    std::shared_ptr<Data::LocFile> file;
};

}  // namespace

::Platform::Task Localization::LoadAsync(std::string path, std::string id) {
    return LoadAsync(Data::LocFileFactory([path] { return Data::LocFileUtils::ReadFrom(path); }), std::move(id));
}

::Platform::Task Localization::LoadAsync(Data::SharedBytes bytes, std::string id) {
    return LoadAsync(Data::LocFileFactory([bytes] { return Data::LocFileUtils::ReadFrom(bytes); }), std::move(id));
}

::Platform::Task Localization::LoadAsync(Data::LocFileFactory locFactory, std::string id) {
    if (LocFilesManager()->IsRegistered(id)) co_return;
    auto handoff = std::make_shared<LoadHandoff>();
    ::Platform::WorkerPool::Shared().Run([handoff, locFactory, id] {
        try {
            handoff->file = locFactory();
        } catch (const std::exception& error) {
            ::Platform::Log::Error("LOCALIZATION: loading " + id + " failed: " + error.what() + " -> nothing registered");
        }
        // Set in every case, so the frame task ends instead of polling for a file that never comes.
        handoff->done.Set();
    });
    while (!handoff->done.IsSet()) co_await ::Platform::WaitFrame{};
    if (handoff->file) LocFilesManager()->Register(handoff->file, id);
}

NUVIK_STARTUP_PATH void Localization::OnAppLoad() {
    Logging::EngineLogger::SetSink([](Logging::LogLevel level, std::string_view line) {
        const std::string text = "LOCALIZATION: " + std::string(line);
        switch (level) {
            case Logging::LogLevel::Info: ::Platform::Log::Info(text); break;
            case Logging::LogLevel::Warning: ::Platform::Log::Warning(text); break;
            case Logging::LogLevel::Error: ::Platform::Log::Error(text); break;
        }
    });
    Logging::EngineLogger::Register();
    Culture::Platform::DeviceLocale::SetProvider([] { return ::Platform::DeviceLocale::Language(); },
                                                 [] { return ::Platform::DeviceLocale::Country(); });

    try {
        // From its file the resource is mapped and only the device culture's texts are read; a resource
        // registered in memory comes whole.
        if (const std::optional<std::string> file = ::Platform::Resources::FileName(Data::Constants::LOC_FILE_NAME)) {
            try {
                Startup(*file);
                return;
            } catch (const std::exception&) {
                // Opening told whether the file is there (no stat before it): a missing one is reported
                // below as not found, any other failure as it is.
                if (::Platform::Resources::FilePath(Data::Constants::LOC_FILE_NAME)) throw;
            }
        }
        std::optional<std::vector<std::uint8_t>> bytes = ::Platform::Resources::LoadBytes(Data::Constants::LOC_FILE_NAME);
        if (!bytes) {
            ::Platform::Log::Error("LOCALIZATION: built-in resource \"localization\" not found -> texts show their keys");
            return;
        }
        Startup(std::make_shared<const Data::ByteBuffer>(std::move(*bytes)));
    } catch (const std::exception& error) {
        ::Platform::Log::Error(std::string("LOCALIZATION: built-in resource \"localization\": ") + error.what() +
                               " -> texts show their keys");
    }
}

}  // namespace Nuvik::Localization
