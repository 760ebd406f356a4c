<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Played</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
