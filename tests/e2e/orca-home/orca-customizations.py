# Loaded by Orca from the test's home folder as it starts: what it says goes
# to a log flushed line by line (its own --debug-file is written in large
# blocks, so the last utterance may not be there yet), and it says a radio
# button's place in its group as the user moves to it.
import os

from orca import debug, settings

debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(os.path.join(os.environ["HOME"], "orca.log"), "w", buffering=1)
settings.enablePositionSpeaking = True
# No braille display: nothing to wait for on start-up.
settings.enableBraille = False
