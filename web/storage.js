// The save folder (/save, the game's --save-dir) kept in IndexedDB: read back before main runs,
// and every change written through at once. Each finished write of the game ends in a rename
// into the folder (and a restart in an unlink), so those two are watched: the store's requests
// are queued in the same task, which still holds when the page is being left.
Module.preRun = (Module.preRun || []).concat(function () {
  var dir = Module.saveDir || '/save';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('kakera-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('kakera: the saves in IndexedDB cannot be read (' + err + '); starting without them');
    removeRunDependency('kakera-saves');
  });

  function inFolder(path) { return typeof path == 'string' && path.indexOf(dir + '/') == 0; }
  // The database IDBFS opened for the folder (kept open after the first sync).
  function store() {
    var db = IDBFS.dbs[dir];
    if (!db) return null;
    var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    tx.onerror = function (e) { console.error('kakera: a save did not reach IndexedDB: ' + tx.error); };
    return { tx: tx, files: tx.objectStore(IDBFS.DB_STORE_NAME) };
  }
  function done(s) {
    if (s.tx.commit) s.tx.commit();  // no waiting for the task to end: the page may be closing
    Module.savesWritten = (Module.savesWritten || 0) + 1;
  }
  function report(err) { if (err) console.error('kakera: a save did not reach IndexedDB: ' + err); }

  var rename = FS.rename, unlink = FS.unlink;
  FS.rename = function (from, to) {
    rename.call(FS, from, to);
    if (!inFolder(to) && !inFolder(from)) return;
    var s = store();
    if (!s) return;
    if (inFolder(from)) IDBFS.removeRemoteEntry(s.files, from, report);
    if (inFolder(to)) IDBFS.loadLocalEntry(to, function (err, entry) {
      if (err) return report(err);
      IDBFS.storeRemoteEntry(s.files, to, entry, report);
    });
    done(s);
  };
  FS.unlink = function (path) {
    unlink.call(FS, path);
    if (!inFolder(path)) return;
    var s = store();
    if (!s) return;
    IDBFS.removeRemoteEntry(s.files, path, report);
    done(s);
  };
});
