<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>À propos de Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>Site :</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>Courriel :</translation>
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
        <translation>Aide de Brindle</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>S&amp;uivant</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Page introuvable&lt;/h1&gt;&lt;p&gt;La page d’aide %1 est absente.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Page d’aide</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>Enregistrement du fichier WAV</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>Piste %1 sur %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>Nouveau|Vider la liste des fichiers WAV</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>Ouvrir|Ouvrir un ou plusieurs fichiers WAV</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>É&amp;couter les pistes...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>Écouter les pistes|Écouter chaque piste</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>&amp;Enregistrer tout...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>Enregistrer tout|Enregistrer les fichiers WAV réunis</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>Quitter|Fermer Brindle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Vers le &amp;haut</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>Vers le haut|Monter le fichier sélectionné dans la liste</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>Vers le &amp;bas</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>Vers le bas|Descendre le fichier sélectionné dans la liste</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>Retirer|Retirer de la liste le fichier sélectionné</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Trier par &amp;nom</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>Trier par nom|Trier les fichiers par nom, take2 avant take10</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>Trier par &amp;date d’enregistrement</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>Trier par date d’enregistrement|Trier les fichiers selon le moment où ils ont été enregistrés</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>Préférences|Régler les options préférées</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>&amp;Sommaire et index</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>Sommaire de l’aide|Afficher l’aide en ligne</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Site &amp;web de Harrowgate Software</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>À propos|Numéro de version de Brindle, site web, etc.</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barre de menus</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barre d’état</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>Aucun périphérique de lecture de carte son trouvé</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>Fichiers WAV (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>Fichiers WAV (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>Taille totale : %1 Ko</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>Écouter les pistes : ouvre le lecteur pour écouter chaque piste</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>Écoute indisponible : aucun périphérique de lecture audio</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>Il est en %1. Activez « Réunir tous les formats WAV non compressés » dans les Préférences pour réunir un tel fichier.</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>%1 enregistré (%2)</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 contient ce qui a été copié jusque-là.</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>Découper un fichier</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>Aucun morceau n’a été écrit.</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>Ces morceaux ont été écrits : %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>%n morceau écrit dans %1.</numerusform>
            <numerusform>%n morceaux écrits dans %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>Durée totale : %1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>&amp;Découper un fichier...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>Découper un fichier|Découper un fichier WAV en morceaux à ses marqueurs, à sa feuille CUE ou à des instants donnés</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>Activez « Réunir tous les formats WAV non compressés » dans les Préférences pour réunir jusqu&apos;à %1 pistes.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Rien n’a été enregistré.</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 est resté tel quel.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Parcourir les dossiers|Choisir le dossier dans une liste</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Parcourir les dossiers</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Dossiers</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Réglages</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>Dossier des WAV</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>Le dernier dossier de WAV utilisé</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|Chercher les enregistrements dans le même dossier que la dernière fois</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|Chercher les enregistrements dans un dossier donné</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|Le dossier où se trouve l’enregistrement d’origine</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>Le même que le dossier des WAV</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|Enregistrer les fichiers dans le même dossier que l’enregistrement d’origine</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|Enregistrer les fichiers dans un dossier donné</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|Le dossier où les fichiers des pistes seront enregistrés</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>Périphérique de lecture :</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|Choisir le périphérique audio pour la lecture</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>Pause entre les pistes :</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>Pause entre les pistes</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|Ajouter du silence au début de chaque piste</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>Marquer chaque piste dans le fichier réuni</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>Marqueurs de piste|Marquer le début de chaque piste dans le fichier réuni, pour les éditeurs audio</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>Écrire une feuille CUE à côté du fichier réuni</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>Feuille CUE|Écrire les pistes dans une feuille CUE à côté du fichier réuni, pour la gravure de CD et les lecteurs</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>Réunir tous les formats WAV non compressés</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>Tous les formats|Réunir aussi les fichiers WAV 24 bits, 32 bits, à virgule flottante, multicanaux et RF64, pas seulement le PCM 16 bits</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>Menus de style &amp;XP</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|Apparence de Windows XP pour les menus et les barres d’outils</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>&amp;Supprimer les fichiers au fur et à mesure</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|Supprimer les fichiers d’origine à mesure qu’ils sont enregistrés</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>Afficher les &amp;info-bulles</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|Afficher de brèves indications sur les boutons</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>Afficher l’aide dans la &amp;barre d’état</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|Afficher l’aide à l’utilisation dans la barre d’état </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>Dossier des WAV par défaut</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>Écouter les pistes</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|Choisir une piste à écouter</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>Lecture|Lire la piste en cours</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>Arrêt|Arrêter la lecture</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>Pause|Mettre la lecture en pause</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>Suivante|Piste suivante</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédente</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>Précédente|Piste précédente</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>Position de départ</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>Position de départ|Régler le moment où commence la lecture</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>Temps </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Écoulé</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restant</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|Temps déjà lu</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|Temps qui reste à lire</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>Le périphérique de lecture « %1 » ne peut pas être utilisé. Choisissez-en un autre dans Options &gt; Préférences &gt; Réglages.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>Brindle ne peut pas enregistrer ses réglages dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>Découper un fichier</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>Fichier : %1 (%2)</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Découper</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>À ses &amp;marqueurs</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>À ses marqueurs|Un morceau à partir de chaque point de repère du fichier</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>À la feuille &amp;CUE voisine</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>À la feuille CUE|Un morceau pour chaque piste de la feuille CUE de même nom à côté du fichier</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>&amp;Toutes les</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>Toutes les|Des morceaux de même durée</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Minutes per piece</source>
        <translation>Minutes par morceau</translation>
    </message>
    <message>
        <source>Minutes|The length of every piece but the last, in minutes</source>
        <translation>Minutes|La durée de chaque morceau sauf le dernier, en minutes</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Morceaux</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>Morceaux|Les morceaux en lesquels le fichier est découpé ; F2 modifie un titre</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>Dossier de &amp;destination :</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>Dossier de destination|Le dossier où les morceaux sont écrits</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Parcourir les dossiers</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Parcourir les dossiers|Choisir le dossier dans une liste</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>Découpe&amp;r</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Dossier de destination</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
</context>
</TS>
