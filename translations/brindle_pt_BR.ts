<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Brindle</source>
        <translation>Sobre o Brindle</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Home:</source>
        <translation>Site:</translation>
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
        <translation>Versão %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Help</source>
        <translation>Ajuda do Brindle</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navegação</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Voltar</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Avançar</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Conteúdo</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Page not found&lt;/h1&gt;&lt;p&gt;The help page %1 is missing.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Página não encontrada&lt;/h1&gt;&lt;p&gt;A página de ajuda %1 não existe.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sumário</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Página de ajuda</translation>
    </message>
</context>
<context>
    <name>JoinProgressDialog</name>
    <message>
        <source>Saving Wave File</source>
        <translation>Salvando o arquivo WAV</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Track %1 of %2</source>
        <translation>Faixa %1 de %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Novo</translation>
    </message>
    <message>
        <source>New|Clear the list of WAV files</source>
        <translation>Novo|Limpar a lista de arquivos WAV</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>A&amp;brir...</translation>
    </message>
    <message>
        <source>Open|Open the WAV file(s)</source>
        <translation>Abrir|Abrir um ou mais arquivos WAV</translation>
    </message>
    <message>
        <source>Pre&amp;view Tracks...</source>
        <translation>&amp;Ouvir faixas...</translation>
    </message>
    <message>
        <source>Preview Tracks|Listen to each track</source>
        <translation>Ouvir faixas|Ouvir cada faixa</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>&amp;Salvar tudo...</translation>
    </message>
    <message>
        <source>Save All|Save the joined WAV files</source>
        <translation>Salvar tudo|Salvar os arquivos WAV unidos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Sai&amp;r</translation>
    </message>
    <message>
        <source>Exit|Terminate Brindle</source>
        <translation>Sair|Fechar o Brindle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Mover para &amp;cima</translation>
    </message>
    <message>
        <source>Move Up|Move selected file up the list</source>
        <translation>Mover para cima|Mover o arquivo selecionado para cima na lista</translation>
    </message>
    <message>
        <source>&amp;Move Down</source>
        <translation>Mover para &amp;baixo</translation>
    </message>
    <message>
        <source>Move Down|Move the selected file down the list</source>
        <translation>Mover para baixo|Mover o arquivo selecionado para baixo na lista</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Remover</translation>
    </message>
    <message>
        <source>Remove|Remove the selected file from the list</source>
        <translation>Remover|Remover o arquivo selecionado da lista</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Ordenar por &amp;nome</translation>
    </message>
    <message>
        <source>Sort by Name|Sort the files by name, take2 before take10</source>
        <translation>Ordenar por nome|Ordenar os arquivos por nome, take2 antes de take10</translation>
    </message>
    <message>
        <source>Sort by Recording &amp;Time</source>
        <translation>Ordenar por &amp;hora da gravação</translation>
    </message>
    <message>
        <source>Sort by Recording Time|Sort the files by the time they were recorded</source>
        <translation>Ordenar por hora da gravação|Ordenar os arquivos pelo momento em que foram gravados</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Preferências...</translation>
    </message>
    <message>
        <source>Preferences|Set preferred options</source>
        <translation>Preferências|Definir as opções preferidas</translation>
    </message>
    <message>
        <source>&amp;Contents and Index</source>
        <translation>&amp;Conteúdo e índice</translation>
    </message>
    <message>
        <source>Help Contents|Display the on-line help</source>
        <translation>Conteúdo da ajuda|Mostrar a ajuda on-line</translation>
    </message>
    <message>
        <source>Harrowgate &amp;Software Home Page</source>
        <translation>Site da &amp;Harrowgate Software</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Sobre...</translation>
    </message>
    <message>
        <source>About|Brindle Version number, web site etc.</source>
        <translation>Sobre|Número da versão do Brindle, site etc.</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barra de menus</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opções</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Barra de ferramentas</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Faixas</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duração</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fim</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barra de status</translation>
    </message>
    <message>
        <source>Soundcard playback device not found</source>
        <translation>Nenhum dispositivo de reprodução da placa de som foi encontrado</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir arquivo</translation>
    </message>
    <message>
        <source>WAV files (*.wav)</source>
        <translation>Arquivos WAV (*.wav)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation>Arquivos WAV (*.wav)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Total Size: %1 KB</source>
        <translation>Tamanho total: %1 KB</translation>
    </message>
    <message>
        <source>Preview Tracks: opens the player to listen to each track</source>
        <translation>Ouvir faixas: abre o reprodutor para ouvir cada faixa</translation>
    </message>
    <message>
        <source>Preview unavailable: no sound playback device</source>
        <translation>Prévia indisponível: nenhum dispositivo de reprodução de som</translation>
    </message>
    <message>
        <source>It is %1. Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join such a file.</source>
        <translation>Ele é %1. Ative “Unir todos os formatos WAV sem compressão” nas Preferências para unir um arquivo assim.</translation>
    </message>
    <message>
        <source>Saved %1 (%2)</source>
        <translation>%1 salvo (%2)</translation>
    </message>
    <message>
        <source>%1 holds what was copied so far.</source>
        <translation>%1 contém o que foi copiado até agora.</translation>
    </message>
    <message>
        <source>Split a File</source>
        <translation>Dividir um arquivo</translation>
    </message>
    <message>
        <source>No piece was written.</source>
        <translation>Nenhuma parte foi gravada.</translation>
    </message>
    <message>
        <source>These pieces were written: %1.</source>
        <translation>Estas partes foram gravadas: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n piece(s) written to %1.</source>
        <translation>
            <numerusform>%n parte gravada em %1.</numerusform>
            <numerusform>%n partes gravadas em %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Total Length: %1</source>
        <translation>Duração total: %1</translation>
    </message>
    <message>
        <source>Spli&amp;t a File...</source>
        <translation>&amp;Dividir um arquivo...</translation>
    </message>
    <message>
        <source>Split a File|Split a WAV file into pieces at its markers, its CUE sheet or set times</source>
        <translation>Dividir um arquivo|Dividir um arquivo WAV em partes nos seus marcadores, na sua folha CUE ou em tempos definidos</translation>
    </message>
    <message>
        <source>Turn on &quot;Join every uncompressed WAV format&quot; in Preferences to join up to %1 tracks.</source>
        <translation>Ative “Unir todos os formatos WAV sem compressão” nas Preferências para unir até %1 faixas.</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Nada foi salvo.</translation>
    </message>
    <message>
        <source>%1 was left as it was.</source>
        <translation>%1 ficou como estava.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Procurar pastas|Escolher a pasta em uma lista</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Procurar pastas</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Pastas</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Configurações</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opções</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Wave Directory</source>
        <translation>Pasta dos WAV</translation>
    </message>
    <message>
        <source>The wave directory last used</source>
        <translation>A última pasta de WAV usada</translation>
    </message>
    <message>
        <source>|Look for the recordings in the same directory as before</source>
        <translation>|Procurar as gravações na mesma pasta da última vez</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Pasta:</translation>
    </message>
    <message>
        <source>|Look for the recordings in a specific directory</source>
        <translation>|Procurar as gravações em uma pasta específica</translation>
    </message>
    <message>
        <source>|The directory where the original recording is stored</source>
        <translation>|A pasta onde está a gravação original</translation>
    </message>
    <message>
        <source>Target Directory</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>Same as the wave directory</source>
        <translation>A mesma pasta dos WAV</translation>
    </message>
    <message>
        <source>|Save the files in the same directory as the original recording</source>
        <translation>|Salvar os arquivos na mesma pasta da gravação original</translation>
    </message>
    <message>
        <source>|Save the files in a specific directory</source>
        <translation>|Salvar os arquivos em uma pasta específica</translation>
    </message>
    <message>
        <source>|The directory where the track files will be saved</source>
        <translation>|A pasta onde os arquivos das faixas serão salvos</translation>
    </message>
    <message>
        <source>Playback Device:</source>
        <translation>Dispositivo de reprodução:</translation>
    </message>
    <message>
        <source>|Select the audio device to use for playback</source>
        <translation>|Escolher o dispositivo de áudio para a reprodução</translation>
    </message>
    <message>
        <source>Gap between tracks:</source>
        <translation>Pausa entre faixas:</translation>
    </message>
    <message>
        <source>Gap between tracks</source>
        <translation>Pausa entre faixas</translation>
    </message>
    <message>
        <source>|Add extra silence at the start of each track</source>
        <translation>|Acrescentar silêncio no início de cada faixa</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Mark each track in the joined file</source>
        <translation>Marcar cada faixa no arquivo unido</translation>
    </message>
    <message>
        <source>Track markers|Mark where each track starts in the joined file, for audio editors</source>
        <translation>Marcadores de faixa|Marcar onde cada faixa começa no arquivo unido, para editores de áudio</translation>
    </message>
    <message>
        <source>Write a CUE sheet beside the joined file</source>
        <translation>Gravar uma folha CUE ao lado do arquivo unido</translation>
    </message>
    <message>
        <source>CUE sheet|Write the tracks into a CUE sheet beside the joined file, for CD burning and players</source>
        <translation>Folha CUE|Gravar as faixas em uma folha CUE ao lado do arquivo unido, para gravação de CD e reprodutores</translation>
    </message>
    <message>
        <source>Join every uncompressed WAV format</source>
        <translation>Unir todos os formatos WAV sem compressão</translation>
    </message>
    <message>
        <source>All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 WAV files, not only 16-bit PCM</source>
        <translation>Todos os formatos|Unir também arquivos WAV de 24 bits, 32 bits, ponto flutuante, multicanal e RF64, não só PCM de 16 bits</translation>
    </message>
    <message>
        <source>Use &amp;XP style menus</source>
        <translation>Menus no estilo &amp;XP</translation>
    </message>
    <message>
        <source>|Windows XP look and feel for menus and toolbars</source>
        <translation>|Aparência do Windows XP em menus e barras de ferramentas</translation>
    </message>
    <message>
        <source>&amp;Delete files progressively</source>
        <translation>&amp;Excluir os arquivos conforme são unidos</translation>
    </message>
    <message>
        <source>|Delete the original files as they are saved</source>
        <translation>|Excluir os arquivos originais conforme são salvos</translation>
    </message>
    <message>
        <source>Show &amp;tool tips</source>
        <translation>Mostrar &amp;dicas</translation>
    </message>
    <message>
        <source>|Display short hints for buttons</source>
        <translation>|Mostrar dicas curtas dos botões</translation>
    </message>
    <message>
        <source>Show &amp;status bar help</source>
        <translation>Mostrar ajuda na barra de &amp;status</translation>
    </message>
    <message>
        <source>|Display usage help in the status bar </source>
        <translation>|Mostrar ajuda de uso na barra de status </translation>
    </message>
    <message>
        <source>Default Wave Directory</source>
        <translation>Pasta padrão dos WAV</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Preview Tracks</source>
        <translation>Ouvir faixas</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Faixa</translation>
    </message>
    <message>
        <source>|Select a track to listen to</source>
        <translation>|Escolher uma faixa para ouvir</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <source>Play|Play the current track</source>
        <translation>Reproduzir|Reproduzir a faixa atual</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stop|Stop playing</source>
        <translation>Parar|Parar a reprodução</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Pause|Pause playing</source>
        <translation>Pausar|Pausar a reprodução</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Próxima</translation>
    </message>
    <message>
        <source>Next|Next track</source>
        <translation>Próxima|Próxima faixa</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Previous|Previous track</source>
        <translation>Anterior|Faixa anterior</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Reprodução</translation>
    </message>
    <message>
        <source>Set Start</source>
        <translation>Definir início</translation>
    </message>
    <message>
        <source>Set Start|Set the start time of the playback</source>
        <translation>Definir início|Definir o momento em que a reprodução começa</translation>
    </message>
    <message>
        <source>Time </source>
        <translation>Tempo </translation>
    </message>
    <message>
        <source>Played</source>
        <translation>Reproduzido</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>|Time played so far</source>
        <translation>|Tempo reproduzido até agora</translation>
    </message>
    <message>
        <source>|Time left to play</source>
        <translation>|Tempo que falta reproduzir</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The playback device &quot;%1&quot; cannot be used. Choose another in Options &gt; Preferences &gt; Settings.</source>
        <translation>O dispositivo de reprodução “%1” não pode ser usado. Escolha outro em Opções &gt; Preferências &gt; Configurações.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Brindle cannot save its settings in %1: %2</source>
        <translation>O Brindle não consegue salvar as configurações em %1: %2</translation>
    </message>
</context>
<context>
    <name>SplitDialog</name>
    <message>
        <source>Split a File</source>
        <translation>Dividir um arquivo</translation>
    </message>
    <message>
        <source>File: %1 (%2)</source>
        <translation>Arquivo: %1 (%2)</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Dividir</translation>
    </message>
    <message>
        <source>At its &amp;markers</source>
        <translation>Nos seus &amp;marcadores</translation>
    </message>
    <message>
        <source>At its markers|A piece from each cue point of the file</source>
        <translation>Nos seus marcadores|Uma parte a partir de cada ponto de marcação do arquivo</translation>
    </message>
    <message>
        <source>At the &amp;CUE sheet beside it</source>
        <translation>Na folha &amp;CUE ao lado</translation>
    </message>
    <message>
        <source>At the CUE sheet|A piece for each track of the CUE sheet of the same name beside the file</source>
        <translation>Na folha CUE|Uma parte para cada faixa da folha CUE de mesmo nome ao lado do arquivo</translation>
    </message>
    <message>
        <source>&amp;Every</source>
        <translation>&amp;A cada</translation>
    </message>
    <message>
        <source>Every|Pieces of the same length</source>
        <translation>A cada|Partes de mesma duração</translation>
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
        <translation>Minutos|A duração de cada parte, exceto a última, em minutos</translation>
    </message>
    <message>
        <source>Pieces</source>
        <translation>Partes</translation>
    </message>
    <message>
        <source>Pieces|The pieces the file is split into; F2 edits a title</source>
        <translation>Partes|As partes em que o arquivo é dividido; F2 edita um título</translation>
    </message>
    <message>
        <source>Target &amp;folder:</source>
        <translation>&amp;Pasta de destino:</translation>
    </message>
    <message>
        <source>Target folder|The folder the pieces are written to</source>
        <translation>Pasta de destino|A pasta onde as partes são gravadas</translation>
    </message>
    <message>
        <source>Browse Directories</source>
        <translation>Procurar pastas</translation>
    </message>
    <message>
        <source>Browse Directories|Select the directory from a list</source>
        <translation>Procurar pastas|Selecionar a pasta em uma lista</translation>
    </message>
    <message>
        <source>&amp;Split</source>
        <translation>&amp;Dividir</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Pasta de destino</translation>
    </message>
</context>
<context>
    <name>SplitPiecesModel</name>
    <message>
        <source>No.</source>
        <translation>Nº</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fim</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duração</translation>
    </message>
</context>
</TS>
