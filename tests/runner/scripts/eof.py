# Never calls stop(): playback runs off the end of the file.
x = 1
