<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Version: %1</source>
        <translation>Versione: %1</translation>
    </message>
    <message>
        <source>Release Date: %1</source>
        <translation>Data di rilascio: %1</translation>
    </message>
    <message>
        <source>For more information,</source>
        <translation>Per maggiori informazioni,</translation>
    </message>
    <message>
        <source>Copyright © 2026 Quenmark. All rights reserved.</source>
        <translation>Copyright © 2026 Quenmark. Tutti i diritti riservati.</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>Invia feedback</translation>
    </message>
    <message>
        <source>Tarnwick is the strongest yet easy-to-use video processing software. It provides you ultimate solution to convert videos, audio and DVDs; edit, transcode, compress and adjust video files; download online media content; record screen and webcam.</source>
        <translation>Tarnwick è il software di elaborazione video più potente e allo stesso tempo facile da usare. Offre la soluzione definitiva per convertire video, audio e DVD; modificare, transcodificare, comprimere e regolare file video; scaricare contenuti multimediali online; registrare lo schermo e la webcam.</translation>
    </message>
    <message>
        <source>support@pelodvd.example</source>
        <translation>support@pelodvd.example</translation>
    </message>
    <message>
        <source>support@marbleton.example</source>
        <translation>support@marbleton.example</translation>
    </message>
    <message>
        <source>support4k@marbleton.example</source>
        <translation>support4k@marbleton.example</translation>
    </message>
    <message>
        <source>support@quenmark.example</source>
        <translation>support@quenmark.example</translation>
    </message>
    <message>
        <source>https://www.pelodvd.example/tarnwick/</source>
        <translation>https://www.pelodvd.example/tarnwick/</translation>
    </message>
    <message>
        <source>https://www.marbleton.example/tarnwick/</source>
        <translation>https://www.marbleton.example/tarnwick/</translation>
    </message>
    <message>
        <source>https://www.marbleton.example/tarnwick-4k/</source>
        <translation>https://www.marbleton.example/tarnwick-4k/</translation>
    </message>
    <message>
        <source>https://www.quenmark.example/tarnwick/</source>
        <translation>https://www.quenmark.example/tarnwick/</translation>
    </message>
    <message>
        <source>Please visit: </source>
        <translation>visita: </translation>
    </message>
    <message>
        <source>No mail client found on this machine.</source>
        <translation>Nessun client di posta trovato su questo computer.</translation>
    </message>
</context>
<context>
    <name>AnalyseThread</name>
    <message>
        <source>Failed to analyze the input video link? Check possible causes and solutions &gt;</source>
        <translation>Analisi del link video non riuscita? Scopri le possibili cause e soluzioni &gt;</translation>
    </message>
</context>
<context>
    <name>AtomicWrite</name>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Impossibile salvare %1: %2</translation>
    </message>
</context>
<context>
    <name>CNorVideoDlItem</name>
    <message>
        <source>Start Recording</source>
        <translation>Registra</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Order Recording</source>
        <translation>Pianifica</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>Annulla pianificazione</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>Ora attuale</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Convert to mp3</source>
        <translation>Converti in MP3</translation>
    </message>
    <message>
        <source>Marbleton</source>
        <translation>Marbleton</translation>
    </message>
    <message>
        <source>Can&apos;t reserve download. Only 5 are allowed at one time.</source>
        <translation>Impossibile pianificare il download. Sono consentiti solo 5 alla volta.</translation>
    </message>
    <message>
        <source>can&apos;t start to download,Only 5 are allowed at the same time.</source>
        <translation>Impossibile avviare il download. Sono consentiti solo 5 alla volta.</translation>
    </message>
    <message>
        <source>The media file is being downloaded.</source>
        <translation>Il file multimediale è in fase di download.</translation>
    </message>
    <message>
        <source>Do you really want to end the current download?</source>
        <translation>Vuoi davvero interrompere il download in corso?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Change track will loss current downloaded data.</source>
        <translation>Cambiando traccia andranno persi i dati già scaricati.</translation>
    </message>
    <message>
        <source>continue to change?</source>
        <translation>Continuare a cambiare?</translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation>i sottotitoli</translation>
    </message>
    <message>
        <source>the title information</source>
        <translation>le informazioni sul titolo</translation>
    </message>
    <message>
        <source>the cover</source>
        <translation>la copertina</translation>
    </message>
    <message>
        <source>%1, %2 and %3</source>
        <translation>%1, %2 e %3</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>Finished without subtitles: the site&apos;s subtitle file could not be read</source>
        <translation>Completato senza sottotitoli: impossibile leggere il file dei sottotitoli del sito</translation>
    </message>
    <message>
        <source>Finished without the cover: the site&apos;s cover picture could not be read</source>
        <translation>Completato senza copertina: impossibile leggere l&apos;immagine di copertina del sito</translation>
    </message>
    <message>
        <source>Finished without %1: adding failed</source>
        <translation>Completato senza %1: aggiunta non riuscita</translation>
    </message>
    <message>
        <source>Finished without %1: the download was cut short</source>
        <translation>Completato senza %1: il download è stato interrotto</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <extracomment>Two sentences of a finished row, one after the other.</extracomment>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The first names of a list of four or more, one after the other.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Finished without the %1 subtitles: what the site sent could not be read</source>
        <extracomment>%1: the names of the languages, &quot;German&quot; or &quot;German and French&quot;.</extracomment>
        <translation>Completato senza i sottotitoli in %1: impossibile leggere ciò che il sito ha inviato</translation>
    </message>
    <message>
        <source>Finished without the %1 subtitles: the site did not send them</source>
        <extracomment>%1: the names of the languages, &quot;German&quot; or &quot;German and French&quot;.</extracomment>
        <translation>Completato senza i sottotitoli in %1: il sito non li ha inviati</translation>
    </message>
    <message>
        <source>Finished without the cover: the site did not send it</source>
        <translation>Completato senza copertina: il sito non l&apos;ha inviata</translation>
    </message>
    <message>
        <source>Finished without %1: adding was interrupted</source>
        <translation>Completato senza %1: l&apos;aggiunta è stata interrotta</translation>
    </message>
</context>
<context>
    <name>CUxDlLog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserisci</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Input Account</source>
        <translation>Inserisci account</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>Inserisci la password</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>error more than 20.</source>
        <translation>Più di 20 errori.</translation>
    </message>
</context>
<context>
    <name>CUxDlTrackItem</name>
    <message>
        <source>Format: %1</source>
        <translation>Formato: %1</translation>
    </message>
    <message>
        <source>Resolution: %1</source>
        <translation>Risoluzione: %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Dimensione: %1</translation>
    </message>
</context>
<context>
    <name>CUxDlTracksListBox</name>
    <message>
        <source>The chosen track has been beyond the number limit!</source>
        <translation>Le tracce scelte superano il numero massimo!</translation>
    </message>
    <message>
        <source>Must choose at lest one track!</source>
        <translation>Scegli almeno una traccia!</translation>
    </message>
</context>
<context>
    <name>CUxSpecialBtn</name>
    <message>
        <source>Sign out</source>
        <translation>Esci</translation>
    </message>
</context>
<context>
    <name>CUxSubStreamTrackItem</name>
    <message>
        <source>Track</source>
        <translation>Traccia</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>Incorporati</translation>
    </message>
    <message>
        <source>The built-in subtitle is fully loaded!</source>
        <translation>I sottotitoli incorporati sono già al completo!</translation>
    </message>
    <message>
        <source>External subtitle is fully loaded!</source>
        <translation>I sottotitoli esterni sono già al completo!</translation>
    </message>
    <message>
        <source>External picture subtitle is not supported!</source>
        <translation>I sottotitoli esterni in formato immagine non sono supportati!</translation>
    </message>
</context>
<context>
    <name>CUxSubscribeDialog</name>
    <message>
        <source>Subscribe Urls</source>
        <translation>Iscriviti agli URL</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analizza</translation>
    </message>
</context>
<context>
    <name>CUxTimeEdit</name>
    <message>
        <source>Current Time</source>
        <translation>Ora attuale</translation>
    </message>
</context>
<context>
    <name>CUxTracksListBox</name>
    <message>
        <source>Must choose at lest one track!</source>
        <translation>Scegli almeno una traccia!</translation>
    </message>
    <message>
        <source>The chosen track has been beyond the number limit!</source>
        <translation>Le tracce scelte superano il numero massimo!</translation>
    </message>
    <message>
        <source>The chosen embedded subtitle has been beyond the number limit!</source>
        <translation>I sottotitoli incorporati scelti superano il numero massimo!</translation>
    </message>
    <message>
        <source>The chosen external subtitle has been beyond the number limit!</source>
        <translation>I sottotitoli esterni scelti superano il numero massimo!</translation>
    </message>
    <message>
        <source>Can not choose an unknown track!</source>
        <translation>Impossibile scegliere una traccia sconosciuta!</translation>
    </message>
    <message>
        <source>Not support the external picture subtitle!</source>
        <translation>I sottotitoli esterni in formato immagine non sono supportati!</translation>
    </message>
    <message>
        <source>Cannot switch to unselected item!</source>
        <translation>Impossibile passare a un elemento non selezionato!</translation>
    </message>
</context>
<context>
    <name>CUxUpdate</name>
    <message>
        <source>Canceling check update</source>
        <translation>Annullamento verifica aggiornamenti</translation>
    </message>
    <message>
        <source>Check failed!</source>
        <translation>Verifica non riuscita!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Aggiorna ora</translation>
    </message>
</context>
<context>
    <name>CYtbFirstLevelItem</name>
    <message>
        <source>[PRIVATE]</source>
        <translation>[PRIVATO]</translation>
    </message>
    <message>
        <source>[INVALID]</source>
        <translation>[NON VALIDO]</translation>
    </message>
</context>
<context>
    <name>CYtbSecVideoLinkItem</name>
    <message>
        <source>loading...</source>
        <translation>caricamento...</translation>
    </message>
</context>
<context>
    <name>CYtbVideoInfoItem</name>
    <message>
        <source>Quality: %1 (%2)</source>
        <translation>Qualità: %1 (%2)</translation>
    </message>
    <message>
        <source>Quality: %1</source>
        <translation>Qualità: %1</translation>
    </message>
    <message>
        <source>Extension: %1</source>
        <translation>Estensione: %1</translation>
    </message>
    <message>
        <source>Frame Rate: %1</source>
        <translation>Fotogrammi/s: %1</translation>
    </message>
    <message>
        <source>Bit Rate: %1</source>
        <translation>Bitrate: %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Dimensione: %1</translation>
    </message>
</context>
<context>
    <name>DownloaderForm</name>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Add Url</source>
        <translation>Aggiungi URL</translation>
    </message>
    <message>
        <source>Add Music</source>
        <translation>Aggiungi musica</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>Remove Finished</source>
        <translation>Rimuovi completati</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>My YouTube playlist</source>
        <translation>Le mie playlist YouTube</translation>
    </message>
    <message>
        <source>Supported online video websites</source>
        <translation>Siti di video online supportati</translation>
    </message>
    <message>
        <source>Step 1. Click </source>
        <translation>Passo 1. Fai clic su </translation>
    </message>
    <message>
        <source>to add Video by url.</source>
        <translation>per aggiungere video tramite URL.</translation>
    </message>
    <message>
        <source>Step2.Check and make setting for the added video files.</source>
        <translation>Passo 2. Controlla e imposta i video aggiunti.</translation>
    </message>
    <message>
        <source>Additional Tools:</source>
        <translation>Strumenti aggiuntivi:</translation>
    </message>
    <message>
        <source>Marbleton:</source>
        <translation>Marbleton:</translation>
    </message>
    <message>
        <source>Convert and process your video to mp3.</source>
        <translation>Converti ed elabora i tuoi video in MP3.</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Scarica ora</translation>
    </message>
    <message>
        <source>Drovik:</source>
        <translation>Drovik:</translation>
    </message>
    <message>
        <source>Transfer video &amp; music between computer and iPhone.</source>
        <translation>Trasferisci video e musica tra computer e iPhone.</translation>
    </message>
    <message>
        <source>For private and Watch Later lists</source>
        <translation>Per video privati e Guarda più tardi</translation>
    </message>
    <message>
        <source>My YouTube Account</source>
        <translation>Il mio account YouTube</translation>
    </message>
    <message>
        <source>Log in to download</source>
        <translation>Accedi per scaricare</translation>
    </message>
    <message>
        <source>Subscribe Urls</source>
        <translation>Iscriviti agli URL</translation>
    </message>
    <message>
        <source>Output Folder: </source>
        <translation>Cartella di output: </translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>600+website</source>
        <translation>Oltre 600 siti</translation>
    </message>
    <message>
        <source>https://www.marbleto.example/mp3-converter.html</source>
        <translation>https://www.marbleto.example/mp3-converter.html</translation>
    </message>
    <message>
        <source>https://www.drovik.example/iphone-transfer.html</source>
        <translation>https://www.drovik.example/iphone-transfer.html</translation>
    </message>
    <message>
        <source>Back to home page</source>
        <translation>Torna alla home</translation>
    </message>
    <message>
        <source>Add video</source>
        <translation>Aggiungi video</translation>
    </message>
    <message>
        <source>Clean all</source>
        <translation>Svuota tutto</translation>
    </message>
    <message>
        <source>Remove finished downloads</source>
        <translation>Rimuovi completati</translation>
    </message>
    <message>
        <source>Check for Upgrade</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>Info!</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>There is no files available to download.</source>
        <translation>Non ci sono file disponibili da scaricare.</translation>
    </message>
    <message>
        <source>you can click the button &apos;Add&apos; to add some files.</source>
        <translation>Puoi fare clic sul pulsante «Aggiungi» per aggiungere dei file.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The media file is being downloaded.</source>
        <translation>Il file multimediale è in fase di download.</translation>
    </message>
    <message>
        <source>Do you really want to end the current download?</source>
        <translation>Vuoi davvero interrompere il download in corso?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Do you still want to end the download and clear the list?</source>
        <translation>Vuoi comunque interrompere il download e svuotare l&apos;elenco?</translation>
    </message>
    <message>
        <source>Failed to download the files below</source>
        <translation>Download non riuscito per i file seguenti</translation>
    </message>
    <message>
        <source>Something wrong with the download line, it may be the network problem or the chosen media track no longer exists on the website. Please check and try it one more time.</source>
        <translation>Si è verificato un problema con la linea di download: potrebbe trattarsi di un problema di rete o la traccia scelta non esiste più sul sito. Controlla e riprova.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>There&apos;re more than %1 downloading tasks!</source>
        <translation>Ci sono più di %1 download in corso!</translation>
    </message>
    <message>
        <source>We will try add as many tasks as possible, or clear the completed tasks and then add new ones.</source>
        <translation>Proveremo ad aggiungere quanti più download possibile; in alternativa, rimuovi quelli completati e poi aggiungi i nuovi.</translation>
    </message>
    <message>
        <source>Clean Completed And Add</source>
        <translation>Rimuovi completati e aggiungi</translation>
    </message>
    <message>
        <source>Add directly</source>
        <translation>Aggiungi direttamente</translation>
    </message>
    <message>
        <source>Connections Conflicted</source>
        <translation>Collegamenti in conflitto</translation>
    </message>
    <message>
        <source>You can only choose to add live connections file or non live connections.</source>
        <translation>Puoi aggiungere solo collegamenti in diretta o solo collegamenti non in diretta.</translation>
    </message>
    <message>
        <source>which one would you want to add?</source>
        <translation>Quali vuoi aggiungere?</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>In diretta</translation>
    </message>
    <message>
        <source>Non Live</source>
        <translation>Non in diretta</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Seleziona cartella di output</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>This video was not successfully loaded.</source>
        <translation>Questo video non è stato caricato correttamente.</translation>
    </message>
    <message>
        <source>%1 — no space left on the drive</source>
        <translation>%1 — spazio esaurito sul disco</translation>
    </message>
    <message>
        <source>%1 — the output folder is read-only</source>
        <translation>%1 — la cartella di output è di sola lettura</translation>
    </message>
    <message>
        <source>%1 — the output folder is missing</source>
        <translation>%1 — la cartella di output non esiste</translation>
    </message>
    <message>
        <source>%1 — no permission to write to the output folder</source>
        <translation>%1 — nessun permesso di scrittura nella cartella di output</translation>
    </message>
    <message>
        <source>%1 — the settings folder is read-only</source>
        <translation>%1 — la cartella delle impostazioni è di sola lettura</translation>
    </message>
    <message>
        <source>%1 — the settings folder is missing</source>
        <translation>%1 — la cartella delle impostazioni non esiste</translation>
    </message>
    <message>
        <source>%1 — no permission to write to the settings folder</source>
        <translation>%1 — nessun permesso di scrittura nella cartella delle impostazioni</translation>
    </message>
    <message>
        <source>%1 — no space left on the settings folder&apos;s drive</source>
        <translation>%1 — spazio esaurito sul disco della cartella delle impostazioni</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: it is missing</source>
        <translation>%1 — impossibile avviare il motore di download: non esiste</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: no permission to run it</source>
        <translation>%1 — impossibile avviare il motore di download: non hai il permesso di eseguirlo</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: it is not a program this computer can run</source>
        <translation>%1 — impossibile avviare il motore di download: non è un programma che questo computer possa eseguire</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started</source>
        <translation>%1 — impossibile avviare il motore di download</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length under a minute, in seconds.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 — the file is incomplete: it ends at %2 of %3</source>
        <translation>%1 — il file è incompleto: finisce a %2 su %3</translation>
    </message>
    <message>
        <source>%1 — the file is incomplete</source>
        <translation>%1 — il file è incompleto</translation>
    </message>
    <message>
        <source>%1 — the file is damaged and cannot be read</source>
        <translation>%1 — il file è danneggiato e non si può leggere</translation>
    </message>
    <message>
        <source>%1 — a part of the video is missing on the site</source>
        <translation>%1 — una parte del video manca sul sito</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: it is missing</source>
        <translation>%1 — impossibile avviare ffmpeg, che unisce e converte i file: non esiste</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: no permission to run it</source>
        <translation>%1 — impossibile avviare ffmpeg, che unisce e converte i file: non hai il permesso di eseguirlo</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: it is not a program this computer can run</source>
        <translation>%1 — impossibile avviare ffmpeg, che unisce e converte i file: non è un programma che questo computer possa eseguire</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started</source>
        <translation>%1 — impossibile avviare ffmpeg, che unisce e converte i file</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is missing</source>
        <translation>%1 — impossibile avviare tarnwick-exec, il programma ausiliario che avvia il motore di download: non esiste</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: no permission to run it</source>
        <translation>%1 — impossibile avviare tarnwick-exec, il programma ausiliario che avvia il motore di download: non hai il permesso di eseguirlo</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is not a program this computer can run</source>
        <translation>%1 — impossibile avviare tarnwick-exec, il programma ausiliario che avvia il motore di download: non è un programma che questo computer possa eseguire</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started</source>
        <translation>%1 — impossibile avviare tarnwick-exec, il programma ausiliario che avvia il motore di download</translation>
    </message>
    <message>
        <source>Each file above names what went wrong on this computer. Please put that right, then download the files again.</source>
        <translation>Accanto a ogni file è indicato cosa non va su questo computer. Correggilo, poi scarica di nuovo i file.</translation>
    </message>
    <message>
        <source>Each file above names what went wrong. Where a part of a video is missing on the site, downloading it again now will not bring it back: please try again later or choose another format.</source>
        <translation>Accanto a ogni file è indicato cosa non va. Se una parte del video manca sul sito, scaricarlo di nuovo adesso non la recupera: riprova più tardi o scegli un altro formato.</translation>
    </message>
    <message>
        <source>%1 — the video is no longer on the page</source>
        <translation>%1 — il video non è più sulla pagina</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed: %2</source>
        <translation>%1 — l&apos;unione di immagine e audio non è riuscita: %2</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed</source>
        <translation>%1 — l&apos;unione di immagine e audio non è riuscita</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed: %2</source>
        <translation>%1 — la creazione dell&apos;MP3 non è riuscita: %2</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed</source>
        <translation>%1 — la creazione dell&apos;MP3 non è riuscita</translation>
    </message>
    <message>
        <source>%1 — adding the metadata failed: %2</source>
        <translation>%1 — l&apos;aggiunta dei metadati non è riuscita: %2</translation>
    </message>
    <message>
        <source>%1 — adding the metadata failed</source>
        <translation>%1 — l&apos;aggiunta dei metadati non è riuscita</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail failed: %2</source>
        <translation>%1 — l&apos;aggiunta della miniatura non è riuscita: %2</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail failed</source>
        <translation>%1 — l&apos;aggiunta della miniatura non è riuscita</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles failed: %2</source>
        <translation>%1 — l&apos;aggiunta dei sottotitoli non è riuscita: %2</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles failed</source>
        <translation>%1 — l&apos;aggiunta dei sottotitoli non è riuscita</translation>
    </message>
    <message>
        <source>%1 — a step after the download failed: %2</source>
        <translation>%1 — un passaggio dopo il download non è riuscito: %2</translation>
    </message>
    <message>
        <source>%1 — a step after the download failed</source>
        <translation>%1 — un passaggio dopo il download non è riuscito</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed: the site&apos;s file is damaged</source>
        <translation>%1 — l&apos;unione di immagine e audio non è riuscita: il file del sito è danneggiato</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed: the site&apos;s file is damaged</source>
        <translation>%1 — la creazione dell&apos;MP3 non è riuscita: il file del sito è danneggiato</translation>
    </message>
    <message>
        <source>Each file above names what went wrong.</source>
        <translation>Accanto a ogni file è indicato cosa non va.</translation>
    </message>
    <message>
        <source>Where it went wrong on this computer, please put that right, then download again.</source>
        <translation>Se il problema è su questo computer, correggilo, poi scarica di nuovo.</translation>
    </message>
    <message>
        <source>Where a part is missing on the site, please try again later or choose another format.</source>
        <translation>Se una parte manca sul sito, riprova più tardi o scegli un altro formato.</translation>
    </message>
    <message>
        <source>Where a video is no longer on the page, please analyse the page again to see what it lists now.</source>
        <translation>Se un video non è più sulla pagina, analizza di nuovo la pagina per vedere cosa elenca ora.</translation>
    </message>
    <message>
        <source>Where a step after the download failed, please choose another format: this one fails the same way again.</source>
        <translation>Se un passaggio dopo il download non è riuscito, scegli un altro formato: con questo fallirà di nuovo allo stesso modo.</translation>
    </message>
    <message>
        <source>Where no cause is named, or a file came incomplete or damaged, please check the network and try again.</source>
        <translation>Se non è indicata alcuna causa, o un file è arrivato incompleto o danneggiato, controlla la rete e riprova.</translation>
    </message>
    <message>
        <source>%1 — the downloader stopped unexpectedly</source>
        <translation>%1 — il motore di download si è interrotto inaspettatamente</translation>
    </message>
    <message>
        <source>Where the downloader stopped unexpectedly, please try again.</source>
        <translation>Se il motore di download si è interrotto inaspettatamente, riprova.</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound was interrupted</source>
        <translation>%1 — l&apos;unione di immagine e audio è stata interrotta</translation>
    </message>
    <message>
        <source>%1 — making the MP3 was interrupted</source>
        <translation>%1 — la creazione dell&apos;MP3 è stata interrotta</translation>
    </message>
    <message>
        <source>%1 — adding the metadata was interrupted</source>
        <translation>%1 — l&apos;aggiunta dei metadati è stata interrotta</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail was interrupted</source>
        <translation>%1 — l&apos;aggiunta della miniatura è stata interrotta</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles was interrupted</source>
        <translation>%1 — l&apos;aggiunta dei sottotitoli è stata interrotta</translation>
    </message>
    <message>
        <source>%1 — a step after the download was interrupted</source>
        <translation>%1 — un passaggio dopo il download è stato interrotto</translation>
    </message>
    <message>
        <source>Where a step after the download was interrupted, please download the file again.</source>
        <translation>Se un passaggio dopo il download è stato interrotto, scarica di nuovo il file.</translation>
    </message>
    <message>
        <source>%1 — the page changed since it was analysed: analyse it again</source>
        <translation>%1 — la pagina è cambiata dall&apos;analisi: analizzala di nuovo</translation>
    </message>
    <message>
        <source>Where the page changed since it was analysed, please analyse it again and choose the video there.</source>
        <translation>Se una pagina è cambiata dall&apos;analisi, analizzala di nuovo e scegli lì il video.</translation>
    </message>
    <message>
        <source>%1 — the page is no longer on the site</source>
        <translation>%1 — la pagina non è più sul sito</translation>
    </message>
    <message>
        <source>%1 — the file on the site is not shown to be the one this download began with: analyse its page again</source>
        <translation>%1 — non risulta che il file sul sito sia quello del download iniziato: analizza di nuovo la sua pagina</translation>
    </message>
    <message>
        <source>Where a page is no longer on the site, please check its address in a web browser; what came of its video is kept.</source>
        <translation>Se una pagina non è più sul sito, controlla il suo indirizzo in un browser; ciò che è già stato scaricato del suo video viene conservato.</translation>
    </message>
    <message>
        <source>Where a file on the site is not shown to be the one its download began with, please analyse its page again and download it from there; what came of it is kept.</source>
        <translation>Se non risulta che un file sul sito sia quello del download iniziato, analizza di nuovo la sua pagina e scaricalo da lì; ciò che è già arrivato viene conservato.</translation>
    </message>
</context>
<context>
    <name>DownloadingStore</name>
    <message>
        <source>The list of unfinished downloads could not be read whole. Downloads that came back from it: %1. The list as it was is kept at %2.</source>
        <translation>Non è stato possibile leggere per intero l&apos;elenco dei download non completati. Download recuperati: %1. L&apos;elenco così com&apos;era è conservato in %2.</translation>
    </message>
</context>
<context>
    <name>DownloadingWriter</name>
    <message>
        <source>Could not save the details of new downloads in %1: %2. The downloads themselves are kept in the list of unfinished downloads.</source>
        <translation>Impossibile salvare i dettagli dei nuovi download in %1: %2. I download restano comunque nell&apos;elenco dei download non completati.</translation>
    </message>
</context>
<context>
    <name>ErrorDialog</name>
    <message>
        <source>Error!</source>
        <translation>Errore!</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copia percorso</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Copia file</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Tip:</source>
        <translation>Suggerimento:</translation>
    </message>
    <message>
        <source>Open Mailbox</source>
        <translation>Apri posta</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Tarnwick didn&apos;t work properly, files below contains the error infomation.Please send the files to our Support Team. Your help will make our product better, Thank you!</source>
        <translation>Tarnwick non ha funzionato correttamente; i file seguenti contengono le informazioni sull&apos;errore. Invia i file al nostro team di assistenza. Il tuo aiuto renderà migliore il nostro prodotto. Grazie!</translation>
    </message>
    <message>
        <source>support@pelodvd.example</source>
        <translation>support@pelodvd.example</translation>
    </message>
    <message>
        <source>support@marbleton.example</source>
        <translation>support@marbleton.example</translation>
    </message>
    <message>
        <source>support4k@marbleton.example</source>
        <translation>support4k@marbleton.example</translation>
    </message>
    <message>
        <source>support@quenmark.example</source>
        <translation>support@quenmark.example</translation>
    </message>
    <message>
        <source>1. Please send the files to </source>
        <translation>1. Invia i file a </translation>
    </message>
    <message>
        <source>2. You can push the button &amp;quot;Open Mailbox&amp;quot; to open your mail client on this computer, if you don&apos;t have a mail client, please send the files manually.</source>
        <translation>2. Puoi premere il pulsante «Apri posta» per aprire il client di posta di questo computer; se non hai un client di posta, invia i file manualmente.</translation>
    </message>
    <message>
        <source>Tips: please add attachment %1%2%3to us.</source>
        <translation>Suggerimento: allega %1%2%3e inviali a noi.</translation>
    </message>
    <message>
        <source>Program didn&apos;t work properly</source>
        <translation>Il programma non ha funzionato correttamente</translation>
    </message>
</context>
<context>
    <name>FileListDialog</name>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Failed to download the files below</source>
        <translation>Download non riuscito per i file seguenti</translation>
    </message>
    <message>
        <source>Encrypted video can&apos;t be converted, but you can still convert other videos.</source>
        <translation>I video crittografati non possono essere convertiti, ma puoi comunque convertire gli altri video.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
</context>
<context>
    <name>LoadingWidget</name>
    <message>
        <source>Stop
Analyzing</source>
        <translation>Interrompi
analisi</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quenmark - Downloader</source>
        <translation>Quenmark - Downloader</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Check Update</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Changing Language</source>
        <translation>Cambio lingua</translation>
    </message>
    <message>
        <source>Program will restart after changing language, If you are sure to change, please click &quot;Continue&quot; button.</source>
        <translation>Il programma verrà riavviato dopo il cambio di lingua. Se sei sicuro, fai clic sul pulsante «Continua».</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>%1/help.html</source>
        <translation>%1/help.html</translation>
    </message>
</context>
<context>
    <name>MsgDialog</name>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Job has been completed. The computer will be shut down after &lt;span style=&quot;color:#ff0000&quot;&gt;%1&lt;/span&gt; sec.</source>
        <translation>Operazione completata. Il computer si spegnerà tra &lt;span style=&quot;color:#ff0000&quot;&gt;%1&lt;/span&gt; s.</translation>
    </message>
</context>
<context>
    <name>PNLabel</name>
    <message>
        <source>Form</source>
        <translation>Modulo</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Automatic shutdown</source>
        <translation>Spegnimento automatico</translation>
    </message>
    <message>
        <source>Shutdown Now</source>
        <translation>Spegni ora</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>File Format:</source>
        <translation>Formato file:</translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation>Codec video:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Risoluzione:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Frequenza fotogrammi:</translation>
    </message>
    <message>
        <source>Same as Source</source>
        <translation>Come l&apos;originale</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>Codec audio:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Frequenza di campionamento:</translation>
    </message>
    <message>
        <source>Audio BitRate:</source>
        <translation>Bitrate audio:</translation>
    </message>
    <message>
        <source>Highest Resolution</source>
        <translation>Risoluzione massima</translation>
    </message>
</context>
<context>
    <name>SettingDialog_Downloader</name>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Changing Language</source>
        <translation>Cambio lingua</translation>
    </message>
    <message>
        <source>Program will restart after changing language, If you are sure to change, please click &quot;Continue&quot; button.</source>
        <translation>Il programma verrà riavviato dopo il cambio di lingua. Se sei sicuro, fai clic sul pulsante «Continua».</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Seleziona cartella di output</translation>
    </message>
</context>
<context>
    <name>SettingPage_Downloader</name>
    <message>
        <source>language:   </source>
        <translation>Lingua:   </translation>
    </message>
    <message>
        <source>Open the output folder when the job is completed.</source>
        <translation>Apri la cartella di output al termine dell&apos;operazione.</translation>
    </message>
    <message>
        <source>Shut down computer when the job is completed.</source>
        <translation>Spegni il computer al termine dell&apos;operazione.</translation>
    </message>
    <message>
        <source>Notify me when new version is available.</source>
        <translation>Avvisami quando è disponibile una nuova versione.</translation>
    </message>
    <message>
        <source>Analyse downloaded items in subscriptions whose file is gone</source>
        <translation>Analizza gli elementi scaricati dell&apos;elenco iscrizioni il cui file non esiste più</translation>
    </message>
    <message>
        <source>Analyse downloaded items in subscriptions whose file is still on disk</source>
        <translation>Analizza gli elementi scaricati dell&apos;elenco iscrizioni il cui file esiste ancora</translation>
    </message>
    <message>
        <source>Output Folder:   </source>
        <translation>Cartella di output:   </translation>
    </message>
    <message>
        <source>Default Movie Format:   </source>
        <translation>Formato video predefinito:   </translation>
    </message>
    <message>
        <source>Default Resolution:   </source>
        <translation>Risoluzione predefinita:   </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Server proxy:</translation>
    </message>
    <message>
        <source>Proxy Port:</source>
        <translation>Porta proxy:</translation>
    </message>
    <message>
        <source>Enable Proxy</source>
        <translation>Abilita proxy</translation>
    </message>
</context>
<context>
    <name>UrlAnalyserDialog</name>
    <message>
        <source>Video URL: </source>
        <translation>URL del video: </translation>
    </message>
    <message>
        <source>My watch later playlist</source>
        <translation>La mia playlist Guarda più tardi</translation>
    </message>
    <message>
        <source>My YouTube playlist</source>
        <translation>Le mie playlist YouTube</translation>
    </message>
    <message>
        <source>Analyse</source>
        <translation>Analizza</translation>
    </message>
    <message>
        <source>Download the playlist if the URL refers to a video and a playlist</source>
        <translation>Scarica la playlist se l&apos;URL si riferisce a un video e a una playlist</translation>
    </message>
    <message>
        <source>Step 1. Open browser to get the video URL.</source>
        <translation>Passo 1. Apri il browser e copia l&apos;URL del video.</translation>
    </message>
    <message>
        <source>Step 2. Click Paste URL &amp; Analyze button.</source>
        <translation>Passo 2. Fai clic sul pulsante Incolla URL e analizza.</translation>
    </message>
    <message>
        <source>Step 3. Choose output resolution and format,then hit &quot;Download&quot;.</source>
        <translation>Passo 3. Scegli risoluzione e formato di output, poi premi «Scarica».</translation>
    </message>
    <message>
        <source>My Social Media Account</source>
        <translation>Il mio account social</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>TIP:If your input is a live video, you can continue to set Start Time,Duration and record.</source>
        <translation>SUGGERIMENTO: se hai inserito un video in diretta, puoi impostare ora di inizio e durata e registrarlo.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Audio Language:</source>
        <translation>Lingua audio:</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Sottotitoli</translation>
    </message>
    <message>
        <source> Searching subtitle...</source>
        <translation> Ricerca sottotitoli...</translation>
    </message>
    <message>
        <source>Subtitles:</source>
        <translation>Sottotitoli:</translation>
    </message>
    <message>
        <source>Cannot find any subtitle.</source>
        <translation>Nessun sottotitolo trovato.</translation>
    </message>
    <message>
        <source>This video has been downloaded,you can open folder to find the video or analyse to redownload.</source>
        <translation>Questo video è già stato scaricato: puoi aprire la cartella per trovarlo o analizzarlo di nuovo per riscaricarlo.</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>not get media data.</source>
        <translation>Dati multimediali non ottenuti.</translation>
    </message>
    <message>
        <source>This video link is being analyzed.</source>
        <translation>Questo link video è in fase di analisi.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Attendere...</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Download Full Playlist</source>
        <translation>Scarica l&apos;intera playlist</translation>
    </message>
    <message>
        <source>there is invaild url</source>
        <translation>C&apos;è un URL non valido</translation>
    </message>
    <message>
        <source>Apply Change to All</source>
        <translation>Applica a tutti</translation>
    </message>
    <message>
        <source>Download Selected Videoes</source>
        <translation>Scarica i video selezionati</translation>
    </message>
    <message>
        <source>No subtitle</source>
        <translation>Nessun sottotitolo</translation>
    </message>
    <message>
        <source>Download Selected Videos</source>
        <translation>Scarica i video selezionati</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Interruzione</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>Inizializzazione</translation>
    </message>
    <message>
        <source>Analysis Failed</source>
        <translation>Analisi non riuscita</translation>
    </message>
    <message>
        <source>Would you like to analyze again?</source>
        <translation>Vuoi analizzare di nuovo?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>%1&apos;s playlist</source>
        <translation>Playlist di %1</translation>
    </message>
    <message>
        <source>Incorrect account / password or authentication error!(logining on the website may solve the authentication error)!</source>
        <translation>Account o password errati, oppure errore di autenticazione! (Accedere al sito web può risolvere l&apos;errore di autenticazione.)</translation>
    </message>
    <message>
        <source>This video is private. If your account has authority to watch, please login.</source>
        <translation>Questo video è privato. Se il tuo account ha l&apos;autorizzazione per guardarlo, accedi.</translation>
    </message>
    <message>
        <source>This playlist is private. If your account has authority to watch, please login.</source>
        <translation>Questa playlist è privata. Se il tuo account ha l&apos;autorizzazione per guardarla, accedi.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>There is an invalid url in the list.</source>
        <translation>C&apos;è un URL non valido nell&apos;elenco.</translation>
    </message>
    <message>
        <source>There are %1 invalid urls in the list.</source>
        <translation>Ci sono %1 URL non validi nell&apos;elenco.</translation>
    </message>
    <message>
        <source>The analyzed item is a live video.</source>
        <translation>L&apos;elemento analizzato è un video in diretta.</translation>
    </message>
    <message>
        <source>The analysis result will change to video mode.</source>
        <translation>Il risultato dell&apos;analisi passerà alla modalità video.</translation>
    </message>
    <message>
        <source>%1 &apos;s %2 watch later playlist</source>
        <translation>Playlist Guarda più tardi %2 di %1</translation>
    </message>
    <message>
        <source>%1&apos;s %2 watch later playlist</source>
        <translation>Playlist Guarda più tardi %2 di %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Suggerimenti</translation>
    </message>
    <message>
        <source>No video/audio is selected. Would you like to continue to quit?</source>
        <translation>Nessun video/audio selezionato. Vuoi uscire comunque?</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>This video analyse failed,click &apos;analyse&apos; to redownload.</source>
        <translation>Analisi del video non riuscita: fai clic su «Analizza» per riscaricarlo.</translation>
    </message>
    <message>
        <source>This video has been downloaded before,but not found, clicked &apos;analyse&apos; to redownload.</source>
        <translation>Questo video è stato scaricato in precedenza ma non è stato trovato: fai clic su «Analizza» per riscaricarlo.</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Mostra tutto</translation>
    </message>
    <message>
        <source>Searching subtitle...</source>
        <translation>Ricerca sottotitoli...</translation>
    </message>
    <message>
        <source>/support/youtube-downloader-troubleshooting.html</source>
        <translation>/support/youtube-downloader-troubleshooting.html</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Paste URL &amp; Analyse</source>
        <translation>Incolla URL e analizza</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Iscriviti</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
</context>
<context>
    <name>VideoPlay</name>
    <message>
        <source>DVD playback error or media file is too short.</source>
        <translation>Errore di riproduzione del DVD o file multimediale troppo corto.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>YoutubeAccount</name>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>YouTube Account</source>
        <translation>Account YouTube</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>Inserisci la password</translation>
    </message>
    <message>
        <source>Remember the password</source>
        <translation>Ricorda la password</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>Analizza</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>YoutubePrivate</name>
    <message>
        <source>Loading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Senza titolo</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>Non valido</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>YtbUpgradeDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Updating the URL analysis engine is needed if you want to download the latest videos from YouTube or other video sites. Please wait until the update finished.</source>
        <translation>Per scaricare i video più recenti da YouTube o da altri siti video è necessario aggiornare il motore di analisi degli URL. Attendi il completamento dell&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>Program update is needed for the new downloader engine. Please click &quot;Update&quot; to download the newest version or you can click &quot;Continue&quot; to work with the current engine.</source>
        <translation>Il nuovo motore di download richiede l&apos;aggiornamento del programma. Fai clic su «Aggiorna» per scaricare la versione più recente oppure su «Continua» per usare il motore attuale.</translation>
    </message>
</context>
<context>
    <name>checkUpdate</name>
    <message>
        <source>Checking for updates</source>
        <translation>Verifica aggiornamenti in corso</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>livevideoform</name>
    <message>
        <source>Select output format</source>
        <translation>Seleziona il formato di output</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Ora di inizio:</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>Ora attuale</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Durata:</translation>
    </message>
</context>
<context>
    <name>mediadlitemform</name>
    <message>
        <source>Select output format</source>
        <translation>Seleziona il formato di output</translation>
    </message>
</context>
</TS>
