<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>Informazioni su Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>Sito:</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation>Guida di Brindle</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigazione</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Indietro</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Avanti</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommario</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Pagina non trovata&lt;/h1&gt;&lt;p&gt;La pagina della guida %1 non esiste.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommario</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Pagina della guida</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>Salvataggio del file WAV</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>Traccia %1 di %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>Nuovo|Svuota l’elenco dei file WAV</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>Apri|Apri uno o più file WAV</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>Ascol&amp;ta tracce...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>Ascolta tracce|Ascolta ogni traccia</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>&amp;Salva tutto...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>Salva tutto|Salva i file WAV uniti</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>Esci|Chiudi Brindle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Sposta in &amp;alto</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>Sposta in alto|Sposta in alto nell’elenco il file selezionato</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>Sposta in &amp;basso</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>Sposta in basso|Sposta in basso nell’elenco il file selezionato</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Rimuovi</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>Rimuovi|Rimuovi dall’elenco il file selezionato</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Ordina per &amp;nome</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>Ordina per nome|Ordina i file per nome, take2 prima di take10</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>Ordina per ora di regis&amp;trazione</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>Ordina per ora di registrazione|Ordina i file secondo il momento in cui sono stati registrati</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Preferenze...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>Preferenze|Imposta le opzioni preferite</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>&amp;Sommario e indice</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>Sommario della guida|Mostra la guida in linea</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Sito &amp;web di Harrowgate Software</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Informazioni...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>Informazioni|Numero di versione di Brindle, sito web ecc.</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barra dei menu</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opzioni</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Barra degli strumenti</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Tracce</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titolo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durata</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inizio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barra di stato</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>Nessun dispositivo di riproduzione della scheda audio trovato</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Apri file</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>File WAV (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>File WAV (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>Dimensione totale: %1 KB</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>Ascolta tracce: apre il lettore per ascoltare ogni traccia</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>Ascolto non disponibile: nessun dispositivo di riproduzione audio</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>È %1. Attiva «Unisci ogni formato WAV non compresso» nelle Preferenze per unire un file del genere.</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>Salvato %1 (%2)</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 contiene ciò che è stato copiato finora.</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>Dividi un file</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>Nessuna parte è stata scritta.</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>Sono state scritte queste parti: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>%n parte scritta in %1.</numerusform>
            <numerusform>%n parti scritte in %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>Durata totale: %1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>&amp;Dividi un file...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>Dividi un file|Dividi un file WAV in parti ai suoi marcatori, al suo foglio CUE o a tempi stabiliti</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>Attiva «Unisci ogni formato WAV non compresso» nelle Preferenze per unire fino a %1 tracce.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Non è stato salvato nulla.</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 è rimasto com’era.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Sfoglia cartelle|Scegli la cartella da un elenco</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Sfoglia cartelle</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Cartelle</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Impostazioni</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opzioni</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>Cartella dei WAV</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>L’ultima cartella dei WAV usata</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|Cerca le registrazioni nella stessa cartella dell’ultima volta</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Cartella:</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|Cerca le registrazioni in una cartella precisa</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|La cartella in cui si trova la registrazione originale</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>Cartella di destinazione</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>La stessa cartella dei WAV</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|Salva i file nella stessa cartella della registrazione originale</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|Salva i file in una cartella precisa</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|La cartella in cui saranno salvati i file delle tracce</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>Dispositivo di riproduzione:</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|Scegli il dispositivo audio per la riproduzione</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>Pausa tra le tracce:</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>Pausa tra le tracce</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|Aggiungi silenzio all’inizio di ogni traccia</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>secondi</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>Segna ogni traccia nel file unito</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>Marcatori di traccia|Segna dove inizia ogni traccia nel file unito, per gli editor audio</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>Scrivi un foglio CUE accanto al file unito</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>Foglio CUE|Scrivi le tracce in un foglio CUE accanto al file unito, per la masterizzazione di CD e i lettori</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>Unisci ogni formato WAV non compresso</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>Tutti i formati|Unisci anche file WAV a 24 bit, 32 bit, in virgola mobile, multicanale e RF64, non solo PCM a 16 bit</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>Menu in stile &amp;XP</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|Aspetto di Windows XP per menu e barre degli strumenti</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>&amp;Elimina i file man mano che vengono uniti</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|Elimina i file originali man mano che vengono salvati</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>Mostra &amp;suggerimenti</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|Mostra brevi suggerimenti sui pulsanti</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>Mostra l’aiuto nella &amp;barra di stato</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|Mostra l’aiuto all’uso nella barra di stato </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>Cartella predefinita dei WAV</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>Ascolta tracce</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Traccia</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|Scegli una traccia da ascoltare</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>Riproduci|Riproduci la traccia corrente</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>Ferma|Ferma la riproduzione</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>Pausa|Metti in pausa la riproduzione</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Successiva</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>Successiva|Traccia successiva</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Precedente</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>Precedente|Traccia precedente</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Riproduzione</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>Imposta inizio</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>Imposta inizio|Imposta il momento in cui inizia la riproduzione</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>Tempo </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Riprodotto</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Rimanente</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|Tempo riprodotto finora</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|Tempo che resta da riprodurre</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>Il dispositivo di riproduzione «%1» non può essere usato. Scegline un altro in Opzioni &gt; Preferenze &gt; Impostazioni.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>Brindle non riesce a salvare le impostazioni in %1: %2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>Dividi un file</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>File: %1 (%2)</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Dividi</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>Ai suoi &amp;marcatori</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>Ai suoi marcatori|Una parte da ogni punto cue del file</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>Al foglio &amp;CUE accanto</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>Al foglio CUE|Una parte per ogni traccia del foglio CUE con lo stesso nome accanto al file</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>&amp;Ogni</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>Ogni|Parti della stessa durata</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Minutes per piece</source>
        <translation>Minuti per parte</translation>
    </message>
    <message>
        <source>Minutes|The length of every piece but the last, in minutes</source>
        <translation>Minuti|La durata di ogni parte tranne l’ultima, in minuti</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Parti</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>Parti|Le parti in cui il file viene diviso; F2 modifica un titolo</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>Cartella di &amp;destinazione:</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>Cartella di destinazione|La cartella in cui vengono scritte le parti</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Sfoglia cartelle</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Sfoglia cartelle|Seleziona la cartella da un elenco</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>Di&amp;vidi</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Cartella di destinazione</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titolo</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inizio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durata</translation>
    </message>
</context>
</TS>
