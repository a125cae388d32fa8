#pragma once
// Saved data that survives a reload of the page. The browser's file system
// lives in memory; a folder mounted here is backed by the site's IndexedDB.
// Mount once at start-up and wait for `ready` (the stored files are copied in
// asynchronously, after the call returns); after each save call Flush so the
// change is copied out. Browser builds only.

#include <functional>
#include <string>

namespace isle::web {

// `ready(true)` once the folder holds what was stored; `ready(false)` when
// the browser refuses storage (private mode, quota): the folder then works
// in memory for this visit, and a log line says so.
void MountPersistentFolder(const std::string& path, std::function<void(bool ok)> ready);

// Copies the mounted folders out to IndexedDB. Calls made while a copy is in
// flight coalesce into one more copy after it, so the last save always lands.
void FlushPersistentFolders();

}  // namespace isle::web
