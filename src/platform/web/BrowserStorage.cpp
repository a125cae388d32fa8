#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/core/Log.h"

namespace isle::web {
namespace {

// The C++ side of the one pending mount: JavaScript calls back through a
// plain exported function, which cannot carry a closure.
std::function<void(bool)>& PendingReady() {
    static std::function<void(bool)> ready;
    return ready;
}

}  // namespace
}  // namespace isle::web

extern "C" EMSCRIPTEN_KEEPALIVE void isle_storage_mounted(int ok) {
    auto ready = std::move(isle::web::PendingReady());
    isle::web::PendingReady() = nullptr;
    if (!ok) isle::log::Warn("Browser storage is not available: saved data lasts only until the page is closed");
    if (ready) ready(ok != 0);
}

// Module.isleStorage tracks copies in flight so that the page (and its
// tests) can tell when the last save has reached IndexedDB.
EM_JS(void, isle_mount_idbfs, (const char* pathPtr), {
    var path = UTF8ToString(pathPtr);
    Module.isleStorage = Module.isleStorage || { busy: false, again: false, flushes: 0 };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('Islefall: cannot mount ' + path + ' on IndexedDB: ' + e);
        _isle_storage_mounted(0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn('Islefall: reading the saved data from IndexedDB failed: ' + err);
        _isle_storage_mounted(err ? 0 : 1);
    });
});

EM_JS(void, isle_flush_idbfs, (), {
    var s = Module.isleStorage;
    if (!s) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    var run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn('Islefall: writing the saved data to IndexedDB failed: ' + err);
            s.flushes++;
            if (s.again) { s.again = false; run(); } else { s.busy = false; }
        });
    };
    run();
});

namespace isle::web {

void MountPersistentFolder(const std::string& path, std::function<void(bool ok)> ready) {
    PendingReady() = std::move(ready);
    isle_mount_idbfs(path.c_str());
}

void FlushPersistentFolders() { isle_flush_idbfs(); }

}  // namespace isle::web
