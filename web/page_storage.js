// The storage folder of the page: the game reads and writes it in memory (MEMFS), and each
// change it makes is carried over to IndexedDB in one transaction that reads the stored
// copy and sets only the lines the change set, so that two tabs keep each other's records.
// Until a change is stored it waits in localStorage, where the next page finds it should
// this one be closed first. Another tab's stored changes come into memory when it tells of
// them on a BroadcastChannel. Files are kept as the browser's IDBFS kept them, so records
// stored by earlier builds of the page are read as they are.
const TorveloStorage = (() => {
  const STORE = 'FILE_DATA';
  const VERSION = 21;
  const FILE_MODE = 0o100666;
  const OPEN_WAIT_MS = 2000;
  // Without navigator.locks a journal counts as left behind when it is this old.
  const ORPHAN_MS = 10000;
  const KINDS = ['whole', 'lines', 'removed'];

  // Texts are kept as byte strings (one character a byte), as the game writes them.
  function splitLines(text) {
    if (text.startsWith('\xEF\xBB\xBF')) text = text.slice(3);
    const lines = text.split(/\r\n|\r|\n/);
    if (lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  // The stored copy (a byte string, or null when there is none) after one change; null
  // when the change removes the file.
  function mergeFile(stored, change) {
    if (change.kind === 'removed') return null;
    let lines;
    if (change.kind === 'whole') {
      lines = change.lines.map((pair) => pair[1]);
    } else {
      lines = stored === null ? [] : splitLines(stored).slice(0, change.lineCount);
      while (lines.length < change.lineCount) lines.push(change.fill);
      lines = lines.map((l) => (l.length > change.maxLineBytes ? l.slice(0, change.maxLineBytes) : l));
      // (No destructuring in loops here: the build's minifier of this Emscripten drops it.)
      for (const pair of change.lines) if (pair[0] < change.lineCount) lines[pair[0]] = pair[1];
    }
    return lines.map((l) => l + '\n').join('');
  }

  const toBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  function fromBytes(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return text;
  }

  // folder: the game's storage folder in memory, also the database's name; fs: the page's
  // file system (a function: it is made after this script); lost(what, err): told once when the records cannot be kept.
  function bridge({ folder, fs, lost }) {
    const tab = Math.random().toString(36).slice(2) + Date.now().toString(36);
    const JOURNAL = 'torvelo-journal:';
    const journalKey = JOURNAL + tab;
    const queue = [];  // changes not yet stored, oldest first
    let db = null;
    let kept = true;
    let storing = false;
    let building = null;
    let channel = null;
    let persistAsked = false;
    let everOpen = false;

    const key = (name) => folder + '/' + name;
    const entry = (text) => ({ timestamp: new Date(), mode: FILE_MODE, contents: toBytes(text) });
    const textOf = (value) => (value && value.contents ? fromBytes(new Uint8Array(value.contents)) : null);

    function lose(what, err) {
      if (!kept) return;
      kept = false;
      try { if (db) db.close(); } catch (e) { /* closing already */ }
      db = null;
      lost(what, err);
    }

    // A handler of an IndexedDB event whose failure (a write refused, its quota full, the
    // database gone) costs the records, never the page: what it had stays in memory, the
    // transaction is given up, and the console says so once.
    function guarded(what, tx, handler) {
      return (e) => {
        try {
          handler(e);
        } catch (err) {
          try {
            const t = typeof tx === 'function' ? tx() : tx;
            if (t) t.abort();
          } catch (e2) { /* over already */ }
          lose(what, err);
        }
      };
    }

    // What this tab's memory must hold: the stored copy with its own changes still on the way.
    function intoMemory(name, stored) {
      const text = queue.filter((c) => c.name === name).reduce(mergeFile, stored);
      const path = key(name);
      if (text === null) {
        try { fs().unlink(path); } catch (err) { /* not there */ }
      } else {
        fs().writeFile(path, toBytes(text));
      }
    }

    function writeJournal() {
      try {
        if (queue.length) localStorage.setItem(journalKey, JSON.stringify(queue));
        else localStorage.removeItem(journalKey);
      } catch (err) { /* no localStorage: the change is kept by IndexedDB alone */ }
    }

    function store() {
      if (storing || !queue.length || !db) return;
      storing = true;
      const change = queue[0];
      let merged = null;
      let tx;
      try {
        tx = db.transaction(STORE, 'readwrite');
        const files = tx.objectStore(STORE);
        files.get(key(change.name)).onsuccess = guarded('saving refused', tx, (e) => {
          merged = mergeFile(textOf(e.target.result), change);
          if (merged === null) files.delete(key(change.name));
          else files.put(entry(merged), key(change.name));
        });
      } catch (err) {
        storing = false;
        return lose('saving refused', err);
      }
      tx.oncomplete = guarded('saving refused', null, () => {
        storing = false;
        queue.shift();
        writeJournal();
        intoMemory(change.name, merged);
        if (channel) channel.postMessage(change.name);
        store();
      });
      tx.onabort = () => {
        storing = false;
        lose('saving refused', tx.error);
      };
    }

    // Another tab stored a change: this tab's memory takes the file as stored now.
    function refresh(name) {
      if (!db || typeof name !== 'string') return;
      try {
        const req = db.transaction(STORE, 'readonly').objectStore(STORE).get(key(name));
        req.onsuccess = guarded('storage refused', null, () => intoMemory(name, textOf(req.result)));
      } catch (err) { /* closed: nothing more comes in */ }
    }

    // Held while this page lives: a journal whose lock is free was left behind. It goes
    // as the page goes, so that the next page (a reload) finds the journal at once.
    let releaseLock = null;
    function holdLock() {
      if (releaseLock || !navigator.locks || !navigator.locks.request) return;
      navigator.locks.request(journalKey, () => new Promise((release) => { releaseLock = release; })).catch(() => {});
    }
    addEventListener('pagehide', () => {
      if (releaseLock) releaseLock();
      releaseLock = null;
    });
    addEventListener('pageshow', (e) => { if (e.persisted) holdLock(); });

    // Journals of pages that were closed before their changes were stored.
    async function orphanJournals() {
      const found = [];
      try {
        for (let i = 0; i < localStorage.length; i++) {
          const k = localStorage.key(i);
          if (k.startsWith(JOURNAL) && k !== journalKey) found.push(k);
        }
      } catch (err) {
        return [];
      }
      let alive = null;
      if (navigator.locks && navigator.locks.query) {
        try {
          const held = (await navigator.locks.query()).held || [];
          alive = new Set(held.map((l) => l.name));
        } catch (err) { /* as without locks */ }
      }
      const orphans = [];
      for (const k of found) {
        let changes;
        try { changes = JSON.parse(localStorage.getItem(k)); } catch (err) { changes = null; }
        if (!Array.isArray(changes)) continue;
        const newest = Math.max(0, ...changes.map((c) => c.time || 0));
        const gone = alive ? !alive.has(k) : Date.now() - newest > ORPHAN_MS;
        if (gone) orphans.push({ key: k, changes });
      }
      return orphans;
    }

    // Reads every stored file, first storing what closed pages left behind.
    function load(done) {
      orphanJournals().then((orphans) => {
        if (!db) return done(null);
        const texts = new Map();
        let tx;
        try {
          tx = db.transaction(STORE, 'readwrite');
          const files = tx.objectStore(STORE);
          const range = IDBKeyRange.bound(folder + '/', folder + '/\uffff');
          files.openCursor(range).onsuccess = guarded('storage refused', tx, (e) => {
            const cursor = e.target.result;
            if (cursor) {
              const text = textOf(cursor.value);
              if (text !== null) texts.set(cursor.key.slice(folder.length + 1), text);
              cursor.continue();
              return;
            }
            for (const orphan of orphans) {
              for (const c of orphan.changes) {
                if (!c || typeof c.name !== 'string' || !KINDS.includes(c.kind)) continue;
                const text = mergeFile(texts.has(c.name) ? texts.get(c.name) : null, c);
                if (text === null) {
                  texts.delete(c.name);
                  files.delete(key(c.name));
                } else {
                  texts.set(c.name, text);
                  files.put(entry(text), key(c.name));
                }
              }
            }
          });
        } catch (err) {
          lose('storage refused', err);
          return done(null);
        }
        tx.oncomplete = () => {
          for (const orphan of orphans) {
            try { localStorage.removeItem(orphan.key); } catch (err) { /* gone already */ }
          }
          done(texts);
        };
        tx.onabort = () => {
          lose('storage refused', tx.error);
          done(null);
        };
      });
    }

    // Opens the database and reads the stored files, at once, while the game's own files
    // are still on their way; `fill` puts them in the folder once there is one. Settled
    // once, within about 2 s whatever the browser does, with the records kept or not.
    let opened = null;
    function open() {
      if (!opened) opened = new Promise(openDatabase);
      return opened;
    }
    function fill(done) {
      open().then((texts) => {
        if (texts && kept) {
          texts.forEach((text, name) => {
            if (!name.includes('/')) fs().writeFile(key(name), toBytes(text));
          });
        }
        done();
      });
    }

    function openDatabase(done) {
      let settled = false;
      const finish = (texts) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        done(texts || null);
      };
      const timer = setTimeout(() => {
        lose('no answer from IndexedDB', OPEN_WAIT_MS + ' ms');
        finish();
      }, OPEN_WAIT_MS);
      let idb;
      try {
        idb = window.indexedDB;
        if (!idb) throw new Error('not in this browser');
      } catch (err) {
        lose('no IndexedDB', err);
        return finish();
      }
      holdLock();
      let req;
      try {
        req = idb.open(folder, VERSION);
      } catch (err) {
        lose('storage refused', err);
        return finish();
      }
      req.onupgradeneeded = guarded('storage refused', () => req.transaction, () => {
        const files = req.result.objectStoreNames.contains(STORE)
          ? req.transaction.objectStore(STORE) : req.result.createObjectStore(STORE);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      });
      req.onsuccess = guarded('storage refused', null, () => {
        if (settled || !kept) {
          req.result.close();
          return;
        }
        db = req.result;
        everOpen = true;
        // A newer page wants to change the database: let it, and keep no records here.
        db.onversionchange = () => lose('storage taken by a newer page', 'version change');
        if (typeof BroadcastChannel === 'function') {
          channel = new BroadcastChannel('torvelo-storage:' + folder);
          channel.onmessage = (e) => refresh(e.data);
        }
        load(finish);
      });
      req.onerror = () => {
        lose('storage refused', req.error);
        finish();
      };
    }

    return {
      open,
      fill,
      kept: () => kept,
      // True while a change is on its way to IndexedDB (never once the records are lost:
      // what waits then is left to the next page).
      busy: () => kept && (storing || queue.length > 0),
      // The game's change, told a line at a time by the backend.
      begin(kind, name, lineCount, fill, maxLineBytes) {
        building = { kind: KINDS[kind], name, lineCount, fill, maxLineBytes, lines: [], time: Date.now() };
      },
      line(i, text) { if (building) building.lines.push([i, text]); },
      end() {
        const change = building;
        building = null;
        // Once the database has been open, a change waits in the journal even when it can
        // no longer be stored here: the next page stores it.
        if (!change || !everOpen) return;
        // A file written whole, or removed, leaves every change to it still waiting with
        // nothing to do (but the one being stored now): a file rewritten at every move of
        // the game keeps the queue, and the journal written with it, short.
        if (change.kind !== 'lines') {
          for (let i = queue.length - 1; i >= (storing ? 1 : 0); i--) if (queue[i].name === change.name) queue.splice(i, 1);
        }
        queue.push(change);
        writeJournal();
        store();
        // A line set is a record the player made: ask once that the browser keep it.
        if (!persistAsked && change.kind === 'lines' && change.lines.length) {
          persistAsked = true;
          try {
            const p = navigator.storage && navigator.storage.persist && navigator.storage.persist();
            if (p && p.catch) p.catch(() => {});
          } catch (err) { /* refused: nothing to say */ }
        }
      },
    };
  }

  return { mergeFile, bridge };
})();
