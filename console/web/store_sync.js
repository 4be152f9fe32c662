// fsync on the web backend: the folder's store in the browser (IndexedDB)
// written before it returns, as a disk's fsync returns once the data is on
// the disk. Emscripten's own fd_sync wakes the program with a function
// where the error number belongs, which reaches the program as 0: a store
// write the browser refused (its quota full, its store cleared) would pass
// for a save. Here it is EIO, and the program asks as on a full disk.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      // No sync of the mount (a page being left may not wait): nothing to do.
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      var woken = false;
      var done = function(err) {
        if (woken) return;
        woken = true;
        if (Module.web && Module.web.stored) Module.web.stored(err);
        wakeUp(err ? {{{ cDefine('EIO') }}} : 0);
      };
      try {
        mount.type.syncfs(mount, false, done);
      } catch (e) {
        done(e);
      }
    });
  },
});
