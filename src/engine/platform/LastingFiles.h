#pragma once
// Where the files of the data folder last beyond the program.

namespace engine {

// Call after every commit to a file of the data folder. In the browser that folder lives in
// memory and is copied to the page's IndexedDB, so this starts the copy (the page queues them);
// natively the file system already keeps it, and this does nothing.
void KeepCommittedFiles();

} // namespace engine
