<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>Acerca de Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>Web:</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>Correo:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation>Ayuda de Brindle</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navegación</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Atrás</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>A&amp;delante</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Contenido</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Página no encontrada&lt;/h1&gt;&lt;p&gt;Falta la página de ayuda %1.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Página de ayuda</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>Guardando el archivo WAV</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>Pista %1 de %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>Nuevo|Vaciar la lista de archivos WAV</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>Abrir|Abrir uno o varios archivos WAV</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>&amp;Escuchar pistas...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>Escuchar pistas|Escuchar cada pista</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>&amp;Guardar todo...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>Guardar todo|Guardar los archivos WAV unidos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>Salir|Cerrar Brindle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>Subir|Subir en la lista el archivo seleccionado</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>&amp;Bajar</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>Bajar|Bajar en la lista el archivo seleccionado</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>Quitar|Quitar de la lista el archivo seleccionado</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Ordenar por &amp;nombre</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>Ordenar por nombre|Ordenar los archivos por nombre, take2 antes que take10</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>Ordenar por &amp;hora de grabación</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>Ordenar por hora de grabación|Ordenar los archivos por el momento en que se grabaron</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Preferencias...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>Preferencias|Ajustar las opciones preferidas</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>&amp;Contenido e índice</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>Contenido de la ayuda|Mostrar la ayuda en línea</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Página web de Harrowgate &amp;Software</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Acerca de...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>Acerca de|Número de versión de Brindle, sitio web, etc.</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barra de menús</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistas</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barra de estado</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>No se encontró ningún dispositivo de reproducción de la tarjeta de sonido</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>Archivos WAV (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>Archivos WAV (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>Tamaño total: %1 KB</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>Escuchar pistas: abre el reproductor para escuchar cada pista</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>Escucha previa no disponible: no hay dispositivo de reproducción de sonido</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>Es %1. Active «Unir todos los formatos WAV sin comprimir» en Preferencias para unir un archivo así.</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>Guardado %1 (%2)</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 contiene lo copiado hasta ahora.</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>Dividir un archivo</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>No se escribió ninguna parte.</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>Se escribieron estas partes: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>%n parte escrita en %1.</numerusform>
            <numerusform>%n partes escritas en %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>Duración total: %1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>&amp;Dividir un archivo...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>Dividir un archivo|Dividir un archivo WAV en partes en sus marcas, su hoja CUE o en momentos fijados</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>Active «Unir todos los formatos WAV sin comprimir» en Preferencias para unir hasta %1 pistas.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>No se guardó nada.</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 quedó como estaba.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Examinar carpetas|Elegir la carpeta en una lista</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Examinar carpetas</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Directorios</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Ajustes</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>Directorio de WAV</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>El último directorio de WAV usado</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|Buscar las grabaciones en el mismo directorio que la vez anterior</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Directorio:</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|Buscar las grabaciones en un directorio concreto</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|El directorio donde está la grabación original</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>Directorio de destino</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>El mismo que el directorio de WAV</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|Guardar los archivos en el mismo directorio que la grabación original</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|Guardar los archivos en un directorio concreto</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|El directorio donde se guardarán los archivos de las pistas</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>Dispositivo de reproducción:</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|Elegir el dispositivo de audio para la reproducción</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>Pausa entre pistas:</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>Pausa entre pistas</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|Añadir silencio al principio de cada pista</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>Marcar cada pista en el archivo unido</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>Marcas de pista|Marcar dónde empieza cada pista en el archivo unido, para los editores de audio</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>Escribir una hoja CUE junto al archivo unido</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>Hoja CUE|Escribir las pistas en una hoja CUE junto al archivo unido, para grabar CD y para reproductores</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>Unir todos los formatos WAV sin comprimir</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>Todos los formatos|Unir también archivos WAV de 24 bits, 32 bits, coma flotante, multicanal y RF64, no solo PCM de 16 bits</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>Menús con estilo &amp;XP</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|Aspecto de Windows XP para menús y barras de herramientas</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>&amp;Borrar los archivos a medida que se unen</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|Borrar los archivos originales a medida que se guardan</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>Mostrar &amp;información sobre herramientas</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|Mostrar indicaciones breves de los botones</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>Mostrar ayuda en la barra de &amp;estado</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|Mostrar ayuda de uso en la barra de estado </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>Directorio de WAV predeterminado</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>Escuchar pistas</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Pista</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|Elegir una pista para escucharla</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>Reproducir|Reproducir la pista actual</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>Detener|Detener la reproducción</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>Pausa|Pausar la reproducción</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>Siguiente|Pista siguiente</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>Anterior|Pista anterior</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Reproducción</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>Fijar inicio</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>Fijar inicio|Fijar el momento en que empieza la reproducción</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>Tiempo </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Reproducido</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|Tiempo reproducido hasta ahora</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|Tiempo que queda por reproducir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>No se puede usar el dispositivo de reproducción «%1». Elija otro en Opciones &gt; Preferencias &gt; Ajustes.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>Brindle no puede guardar sus ajustes en %1: %2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>Dividir un archivo</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>Archivo: %1 (%2)</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Dividir</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>En sus &amp;marcas</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>En sus marcas|Una parte desde cada punto de referencia del archivo</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>En la hoja &amp;CUE de al lado</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>En la hoja CUE|Una parte por cada pista de la hoja CUE del mismo nombre junto al archivo</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>Ca&amp;da</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>Cada|Partes de la misma duración</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Minutes per piece</source>
        <translation>Minutos por parte</translation>
    </message>
    <message>
        <source>Minutes|The length of every piece but the last, in minutes</source>
        <translation>Minutos|La duración de cada parte salvo la última, en minutos</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Partes</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>Partes|Las partes en que se divide el archivo; F2 edita un título</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>Carpeta de des&amp;tino:</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>Carpeta de destino|La carpeta donde se escriben las partes</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Examinar directorios</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Examinar directorios|Seleccionar el directorio de una lista</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>Di&amp;vidir</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Carpeta de destino</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duración</translation>
    </message>
</context>
</TS>
