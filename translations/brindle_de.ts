<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>Über Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation>Brindle-Hilfe</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Seite nicht gefunden&lt;/h1&gt;&lt;p&gt;Die Hilfeseite %1 fehlt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Hilfeseite</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>WAV-Datei wird gespeichert</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>Titel %1 von %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>Neu|Die Liste der WAV-Dateien leeren</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>Öffnen|WAV-Datei(en) öffnen</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>Titel &amp;vorhören...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>Titel vorhören|Jeden Titel anhören</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>Alle &amp;speichern...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>Alle speichern|Die WAV-Dateien zusammengefügt speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>Beenden|Brindle beenden</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>Nach oben|Die gewählte Datei in der Liste nach oben schieben</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>Nach unten|Die gewählte Datei in der Liste nach unten schieben</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>Entfernen|Die gewählte Datei aus der Liste nehmen</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Nach &amp;Namen sortieren</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>Nach Namen sortieren|Die Dateien nach Namen sortieren, take2 vor take10</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>Nach &amp;Aufnahmezeit sortieren</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>Nach Aufnahmezeit sortieren|Die Dateien nach ihrer Aufnahmezeit sortieren</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>Einstellungen|Bevorzugte Optionen festlegen</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>&amp;Inhalt und Index</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>Hilfe|Die Online-Hilfe anzeigen</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Harrowgate-&amp;Software-Homepage</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>Über|Versionsnummer von Brindle, Website usw.</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>Kein Wiedergabegerät der Soundkarte gefunden</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>WAV-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>WAV-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>Gesamtgröße: %1 KB</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>Titel vorhören: öffnet den Player, um jeden Titel anzuhören</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>Vorhören nicht möglich: kein Wiedergabegerät</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>Sie ist %1. Schalten Sie in den Einstellungen „Jedes unkomprimierte WAV-Format zusammenfügen“ ein, um eine solche Datei zusammenzufügen.</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>%1 gespeichert (%2)</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 enthält, was bis dahin kopiert wurde.</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>Eine Datei teilen</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>Es wurde kein Teil geschrieben.</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>Diese Teile wurden geschrieben: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>%n Teil nach %1 geschrieben.</numerusform>
            <numerusform>%n Teile nach %1 geschrieben.</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>Gesamtlänge: %1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>Datei &amp;teilen...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>Datei teilen|Eine WAV-Datei an ihren Markern, ihrem CUE-Sheet oder zu festen Zeiten in Teile teilen</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>Schalten Sie in den Einstellungen „Jedes unkomprimierte WAV-Format zusammenfügen“ ein, um bis zu %1 Titel zusammenzufügen.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 blieb unverändert.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Verzeichnisse durchsuchen|Das Verzeichnis aus einer Liste wählen</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Verzeichnisse durchsuchen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Verzeichnisse</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>WAV-Verzeichnis</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>Das zuletzt benutzte WAV-Verzeichnis</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|Die Aufnahmen im selben Verzeichnis wie zuvor suchen</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Verzeichnis:</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|Die Aufnahmen in einem bestimmten Verzeichnis suchen</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|Das Verzeichnis, in dem die Originalaufnahme liegt</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>Zielverzeichnis</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>Wie das WAV-Verzeichnis</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|Die Dateien im selben Verzeichnis wie die Originalaufnahme speichern</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|Die Dateien in einem bestimmten Verzeichnis speichern</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|Das Verzeichnis, in dem die Titeldateien gespeichert werden</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>Wiedergabegerät:</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|Das Audiogerät für die Wiedergabe wählen</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>Pause zwischen Titeln:</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>Pause zwischen Titeln</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|Am Anfang jedes Titels zusätzliche Stille einfügen</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>Jeden Titel in der zusammengefügten Datei markieren</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>Titelmarken|Für Audio-Editoren markieren, wo jeder Titel in der zusammengefügten Datei beginnt</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>Ein CUE-Sheet neben die zusammengefügte Datei schreiben</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>CUE-Sheet|Die Titel für CD-Brenner und Player in ein CUE-Sheet neben der zusammengefügten Datei schreiben</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>Jedes unkomprimierte WAV-Format zusammenfügen</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>Alle Formate|Auch WAV-Dateien mit 24 Bit, 32 Bit, Gleitkomma, vielen Kanälen und RF64 zusammenfügen, nicht nur 16-Bit-PCM</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>Menüs im &amp;XP-Stil verwenden</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|Aussehen von Windows XP für Menüs und Werkzeugleisten</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>Dateien nach und nach &amp;löschen</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|Die Originaldateien löschen, sobald sie gespeichert sind</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>&amp;Tooltips anzeigen</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|Kurze Hinweise zu Schaltflächen anzeigen</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>Hilfe in der Stat&amp;usleiste anzeigen</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|Bedienungshilfe in der Statusleiste anzeigen </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>Standard-WAV-Verzeichnis</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>Titel vorhören</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|Einen Titel zum Anhören wählen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>Abspielen|Den aktuellen Titel abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>Stopp|Die Wiedergabe anhalten</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>Pause|Die Wiedergabe unterbrechen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>Weiter|Nächster Titel</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>Zurück|Vorheriger Titel</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>Anfang setzen</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>Anfang setzen|Die Startzeit der Wiedergabe festlegen</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>Zeit </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Gespielt</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Verbleibend</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|Bisher gespielte Zeit</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|Noch zu spielende Zeit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>Das Wiedergabegerät „%1“ kann nicht benutzt werden. Wählen Sie ein anderes unter Optionen &gt; Einstellungen &gt; Einstellungen.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>Brindle kann seine Einstellungen nicht in %1 speichern: %2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>Eine Datei teilen</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>Datei: %1 (%2)</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>An ihren &amp;Markern</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>An ihren Markern|Ein Teil ab jedem Cue-Punkt der Datei</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>Am &amp;CUE-Sheet daneben</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>Am CUE-Sheet|Ein Teil für jeden Titel des gleichnamigen CUE-Sheets neben der Datei</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>Alle|Teile gleicher Länge</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Minutes per piece</source>
        <translation>Minuten pro Teil</translation>
    </message>
    <message>
        <source>Minutes|The length of every piece but the last, in minutes</source>
        <translation>Minuten|Die Länge jedes Teils außer dem letzten, in Minuten</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Teile</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>Teile|Die Teile, in die die Datei geteilt wird; F2 bearbeitet einen Titel</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>Ziel&amp;ordner:</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>Zielordner|Der Ordner, in den die Teile geschrieben werden</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Verzeichnisse durchsuchen</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Verzeichnisse durchsuchen|Das Verzeichnis aus einer Liste wählen</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>&amp;Teilen</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Zielordner</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
</context>
</TS>
