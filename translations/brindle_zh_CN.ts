<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>关于 Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>主页：</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>电子邮件：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation>Brindle 帮助</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>后退(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>前进(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>目录(&amp;C)</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;找不到页面&lt;/h1&gt;&lt;p&gt;缺少帮助页面 %1。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>帮助页面</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>正在保存 WAV 文件</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>第 %1 首，共 %2 首</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>新建|清空 WAV 文件列表</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>打开|打开 WAV 文件</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>试听音轨(&amp;V)...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>试听音轨|逐一试听每条音轨</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>全部保存(&amp;S)...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>全部保存|保存合并后的 WAV 文件</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>退出|退出 Brindle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>上移(&amp;U)</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>上移|将所选文件在列表中上移</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>下移(&amp;M)</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>下移|将所选文件在列表中下移</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>移除(&amp;R)</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>移除|从列表中移除所选文件</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>按名称排序(&amp;N)</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>按名称排序|按名称排列文件，take2 在 take10 之前</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>按录制时间排序(&amp;T)</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>按录制时间排序|按文件的录制时间排列</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>首选项(&amp;P)...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>首选项|设置首选的选项</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>目录和索引(&amp;C)</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>帮助目录|显示联机帮助</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Harrowgate 软件主页(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>关于(&amp;A)...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>关于|Brindle 的版本号、网站等</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>菜单栏</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>音轨</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>状态栏</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>找不到声卡的播放设备</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>WAV 文件 (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>WAV 文件 (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>总大小：%1 KB</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>试听音轨：打开播放器逐一试听各音轨</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>无法试听：没有声音播放设备</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>它是 %1。请在首选项中打开“合并所有未压缩的 WAV 格式”以合并此类文件。</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>已保存 %1（%2）</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 包含到目前为止已复制的内容。</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>拆分文件</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>没有写入任何片段。</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>已写入这些片段：%1。</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>已将 %n 个片段写入 %1。</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>总时长：%1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>拆分文件(&amp;T)...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>拆分文件|按标记、CUE 表或指定的时间将 WAV 文件拆分为多个片段</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>请在首选项中打开“合并所有未压缩的 WAV 格式”以合并多达 %1 个音轨。</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>未保存任何内容。</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 保持原样。</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>浏览文件夹|从列表中选择文件夹</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>浏览文件夹</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>文件夹(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>选项(&amp;O)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>WAV 文件夹</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>上次使用的 WAV 文件夹</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|在与上次相同的文件夹中查找录音</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|在指定的文件夹中查找录音</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|存放原始录音的文件夹</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>目标文件夹</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>与 WAV 文件夹相同</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|将文件保存在原始录音所在的文件夹中</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|将文件保存在指定的文件夹中</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|保存音轨文件的文件夹</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>播放设备：</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|选择用于播放的音频设备</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>音轨间隔：</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>音轨间隔</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|在每条音轨开头添加静音</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>在合并后的文件中标记每条音轨</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>音轨标记|为音频编辑器标记每条音轨在合并后文件中的起点</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>在合并后的文件旁写入 CUE 表</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>CUE 表|将音轨写入合并后文件旁的 CUE 表，供刻录 CD 和播放器使用</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>合并所有未压缩的 WAV 格式</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>所有格式|不仅合并 16 位 PCM，也合并 24 位、32 位、浮点、多声道和 RF64 的 WAV 文件</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>使用 XP 风格菜单(&amp;X)</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|菜单和工具栏使用 Windows XP 外观</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>边合并边删除文件(&amp;R)</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|在保存的同时删除原始文件</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>显示工具提示(&amp;T)</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|为按钮显示简短提示</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>在状态栏显示帮助(&amp;B)</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|在状态栏中显示使用帮助 </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>默认 WAV 文件夹</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>试听音轨</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>音轨</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|选择要试听的音轨</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>播放|播放当前音轨</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>停止|停止播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>暂停|暂停播放</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一条</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>下一条|下一条音轨</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一条</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>上一条|上一条音轨</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>设置起点</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>设置起点|设置播放的开始时间</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>时间 </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>已播放</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>剩余</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|已播放的时间</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|剩余的播放时间</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>无法使用播放设备“%1”。请在“选项 &gt; 首选项 &gt; 设置”中选择其他设备。</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>Brindle 无法将设置保存到 %1：%2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>拆分文件</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>文件：%1（%2）</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>拆分</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>按其标记(&amp;M)</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>按其标记|从文件的每个提示点开始一个片段</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>按旁边的 CUE 表(&amp;C)</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>按 CUE 表|文件旁同名 CUE 表中的每个音轨各一个片段</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>每隔(&amp;E)</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>每隔|时长相同的片段</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分钟</translation>
    </message>
    <message>
        <source>Minutes per piece</source>
        <translation>每个片段的分钟数</translation>
    </message>
    <message>
        <source>Minutes|The length of every piece but the last, in minutes</source>
        <translation>分钟|除最后一个外每个片段的时长，以分钟计</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>片段</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>片段|文件被拆分成的片段；按 F2 编辑标题</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>目标文件夹(&amp;F)：</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>目标文件夹|写入片段的文件夹</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>浏览文件夹</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>浏览文件夹|从列表中选择文件夹</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>拆分(&amp;S)</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>目标文件夹</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>时长</translation>
    </message>
</context>
</TS>
