<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>О программе Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>Сайт:</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>Эл. почта:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation>Справка Brindle</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Навигация</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Назад</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Вперёд</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Содержание</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Страница не найдена&lt;/h1&gt;&lt;p&gt;Страница справки %1 отсутствует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Страница справки</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>Сохранение WAV-файла</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Ход выполнения</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>Дорожка %1 из %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>Создать|Очистить список WAV-файлов</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>Открыть|Открыть WAV-файл(ы)</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>Прослушать &amp;дорожки...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>Прослушать дорожки|Прослушать каждую дорожку</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>Сохранить &amp;всё...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>Сохранить всё|Сохранить объединённые WAV-файлы</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>Выход|Завершить работу Brindle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>&amp;Вверх</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>Вверх|Переместить выбранный файл вверх по списку</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>В&amp;низ</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>Вниз|Переместить выбранный файл вниз по списку</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Убрать</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>Убрать|Убрать выбранный файл из списка</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Сортировать по &amp;имени</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>Сортировать по имени|Отсортировать файлы по имени, take2 перед take10</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>Сортировать по времени &amp;записи</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>Сортировать по времени записи|Отсортировать файлы по времени их записи</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Настройки...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>Настройки|Задать предпочтительные параметры</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>&amp;Содержание и указатель</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>Содержание справки|Показать электронную справку</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Сайт Harrowgate &amp;Software</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>О программе|Номер версии Brindle, сайт и т. д.</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Строка меню</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>П&amp;араметры</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Дорожки</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Строка состояния</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>Устройство воспроизведения звуковой карты не найдено</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>Файлы WAV (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>Файлы WAV (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>Общий размер: %1 КБ</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>Прослушать дорожки: открывает проигрыватель, чтобы прослушать каждую дорожку</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>Прослушивание недоступно: нет устройства воспроизведения звука</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>Это %1. Включите «Объединять все несжатые форматы WAV» в настройках, чтобы объединить такой файл.</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>Сохранён %1 (%2)</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 содержит то, что успело скопироваться.</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>Разделить файл</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>Ни одна часть не записана.</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>Записаны эти части: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>%n часть записана в %1.</numerusform>
            <numerusform>%n части записаны в %1.</numerusform>
            <numerusform>%n частей записано в %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>Общая длительность: %1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>&amp;Разделить файл...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>Разделить файл|Разделить WAV-файл на части по его маркерам, его CUE-файлу или в заданные моменты</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>Включите «Объединять все несжатые форматы WAV» в настройках, чтобы объединить до %1 дорожек.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Ничего не сохранено.</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 остался без изменений.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Обзор папок|Выбрать папку из списка</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Обзор папок</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Папки</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>П&amp;араметры</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>Папка WAV-файлов</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>Последняя использованная папка WAV-файлов</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|Искать записи в той же папке, что и раньше</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|Искать записи в заданной папке</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|Папка, в которой хранится исходная запись</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>Папка назначения</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>Та же, что и папка WAV-файлов</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|Сохранять файлы в той же папке, что и исходную запись</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|Сохранять файлы в заданной папке</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|Папка, в которую будут сохранены файлы дорожек</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>Устройство воспроизведения:</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|Выбрать звуковое устройство для воспроизведения</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>Пауза между дорожками:</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>Пауза между дорожками</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|Добавить тишину в начало каждой дорожки</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>Отмечать каждую дорожку в объединённом файле</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>Метки дорожек|Отмечать для звуковых редакторов, где в объединённом файле начинается каждая дорожка</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>Записывать CUE-файл рядом с объединённым файлом</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>CUE-файл|Записывать дорожки в CUE-файл рядом с объединённым файлом, для записи CD и плееров</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>Объединять все несжатые форматы WAV</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>Все форматы|Объединять также 24- и 32-битные, вещественные, многоканальные WAV-файлы и RF64, а не только 16-битный PCM</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>Меню в стиле &amp;XP</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|Внешний вид Windows XP для меню и панелей инструментов</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>&amp;Удалять файлы по мере объединения</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|Удалять исходные файлы по мере их сохранения</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>Показывать по&amp;дсказки</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|Показывать краткие подсказки к кнопкам</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>Показывать справку в строке &amp;состояния</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|Показывать справку по работе в строке состояния </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>Папка WAV-файлов по умолчанию</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>Прослушивание дорожек</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Дорожка</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|Выбрать дорожку для прослушивания</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Играть</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>Играть|Воспроизвести текущую дорожку</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>Стоп|Остановить воспроизведение</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>Пауза|Приостановить воспроизведение</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Следующая</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>Следующая|Следующая дорожка</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предыдущая</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>Предыдущая|Предыдущая дорожка</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>Начальная позиция</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>Начальная позиция|Задать время начала воспроизведения</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>Время </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Прошло</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Осталось</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|Время, уже проигранное</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|Время, оставшееся до конца</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>Устройство воспроизведения «%1» нельзя использовать. Выберите другое в меню Параметры &gt; Настройки &gt; Настройки.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>Brindle не может сохранить настройки в %1: %2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>Разделить файл</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>Файл: %1 (%2)</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>По его &amp;маркерам</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>По его маркерам|Часть от каждой точки cue в файле</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>По &amp;CUE-файлу рядом с ним</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>По CUE-файлу|Часть на каждую дорожку одноимённого CUE-файла рядом с файлом</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>&amp;Каждые</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>Каждые|Части одинаковой длительности</translation>
    </message>
    <message>
        <source> min</source>
        <translation> мин</translation>
    </message>
    <message>
        <source>Minutes per piece</source>
        <translation>Минут на часть</translation>
    </message>
    <message>
        <source>Minutes|The length of every piece but the last, in minutes</source>
        <translation>Минуты|Длительность каждой части, кроме последней, в минутах</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Части</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>Части|Части, на которые делится файл; F2 изменяет название</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>Папка &amp;назначения:</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>Папка назначения|Папка, в которую записываются части</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Обзор папок</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Обзор папок|Выбрать папку из списка</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>&amp;Разделить</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Папка назначения</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длительность</translation>
    </message>
</context>
</TS>
