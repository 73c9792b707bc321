<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Version: %1</source>
        <translation>Versión: %1</translation>
    </message>
    <message>
        <source>Release Date: %1</source>
        <translation>Fecha de publicación: %1</translation>
    </message>
    <message>
        <source>For more information,</source>
        <translation>Para más información,</translation>
    </message>
    <message>
        <source>Copyright © 2026 Quenmark. All rights reserved.</source>
        <translation>Copyright © 2026 Quenmark. Todos los derechos reservados.</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>Enviar comentarios</translation>
    </message>
    <message>
        <source>Tarnwick is the strongest yet easy-to-use video processing software. It provides you ultimate solution to convert videos, audio and DVDs; edit, transcode, compress and adjust video files; download online media content; record screen and webcam.</source>
        <translation>Tarnwick es un software de vídeo potente y a la vez fácil de usar. Le ofrece una solución completa para convertir vídeos, audio y DVD; editar, transcodificar, comprimir y ajustar archivos de vídeo; descargar contenido multimedia en línea, y grabar la pantalla y la webcam.</translation>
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
        <translation>visite: </translation>
    </message>
    <message>
        <source>No mail client found on this machine.</source>
        <translation>No se ha encontrado ningún cliente de correo en este equipo.</translation>
    </message>
</context>
<context>
    <name>AnalyseThread</name>
    <message>
        <source>Failed to analyze the input video link? Check possible causes and solutions &gt;</source>
        <translation>¿No se pudo analizar el enlace del vídeo? Consulte las posibles causas y soluciones &gt;</translation>
    </message>
</context>
<context>
    <name>AtomicWrite</name>
    <message>
        <source>Could not save %1: %2</source>
        <translation>No se pudo guardar %1: %2</translation>
    </message>
</context>
<context>
    <name>CNorVideoDlItem</name>
    <message>
        <source>Start Recording</source>
        <translation>Iniciar grabación</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>Detener grabación</translation>
    </message>
    <message>
        <source>Order Recording</source>
        <translation>Programar grabación</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>Cancelar programación</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>Hora actual</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Convert to mp3</source>
        <translation>Convertir a mp3</translation>
    </message>
    <message>
        <source>Marbleton</source>
        <translation>Marbleton</translation>
    </message>
    <message>
        <source>Can&apos;t reserve download. Only 5 are allowed at one time.</source>
        <translation>No se puede programar la descarga. Solo se permiten 5 a la vez.</translation>
    </message>
    <message>
        <source>can&apos;t start to download,Only 5 are allowed at the same time.</source>
        <translation>No se puede iniciar la descarga. Solo se permiten 5 a la vez.</translation>
    </message>
    <message>
        <source>The media file is being downloaded.</source>
        <translation>El archivo multimedia se está descargando.</translation>
    </message>
    <message>
        <source>Do you really want to end the current download?</source>
        <translation>¿Seguro que desea finalizar la descarga actual?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Change track will loss current downloaded data.</source>
        <translation>Al cambiar de pista se perderán los datos ya descargados.</translation>
    </message>
    <message>
        <source>continue to change?</source>
        <translation>¿Desea cambiarla de todos modos?</translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation>los subtítulos</translation>
    </message>
    <message>
        <source>the title information</source>
        <translation>la información del título</translation>
    </message>
    <message>
        <source>the cover</source>
        <translation>la portada</translation>
    </message>
    <message>
        <source>%1, %2 and %3</source>
        <translation>%1, %2 y %3</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>Finished without subtitles: the site&apos;s subtitle file could not be read</source>
        <translation>Completado sin subtítulos: no se pudo leer el archivo de subtítulos del sitio web</translation>
    </message>
    <message>
        <source>Finished without the cover: the site&apos;s cover picture could not be read</source>
        <translation>Completado sin portada: no se pudo leer la imagen de portada del sitio web</translation>
    </message>
    <message>
        <source>Finished without %1: adding failed</source>
        <translation>Completado sin %1: error al añadir</translation>
    </message>
    <message>
        <source>Finished without %1: the download was cut short</source>
        <translation>Completado sin %1: la descarga se interrumpió</translation>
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
        <translation>Completado sin los subtítulos en %1: no se pudo leer lo que envió el sitio web</translation>
    </message>
    <message>
        <source>Finished without the %1 subtitles: the site did not send them</source>
        <extracomment>%1: the names of the languages, &quot;German&quot; or &quot;German and French&quot;.</extracomment>
        <translation>Completado sin los subtítulos en %1: el sitio web no los envió</translation>
    </message>
    <message>
        <source>Finished without the cover: the site did not send it</source>
        <translation>Completado sin portada: el sitio web no la envió</translation>
    </message>
    <message>
        <source>Finished without %1: adding was interrupted</source>
        <translation>Completado sin %1: se interrumpió la adición</translation>
    </message>
</context>
<context>
    <name>CUxDlLog</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>Input Account</source>
        <translation>Introducir cuenta</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>Introduzca la contraseña</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>error more than 20.</source>
        <translation>Más de 20 errores.</translation>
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
        <translation>Resolución: %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Tamaño: %1</translation>
    </message>
</context>
<context>
    <name>CUxDlTracksListBox</name>
    <message>
        <source>The chosen track has been beyond the number limit!</source>
        <translation>¡Se ha superado el número máximo de pistas!</translation>
    </message>
    <message>
        <source>Must choose at lest one track!</source>
        <translation>¡Debe elegir al menos una pista!</translation>
    </message>
</context>
<context>
    <name>CUxSpecialBtn</name>
    <message>
        <source>Sign out</source>
        <translation>Cerrar sesión</translation>
    </message>
</context>
<context>
    <name>CUxSubStreamTrackItem</name>
    <message>
        <source>Track</source>
        <translation>Pista</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>Integrado</translation>
    </message>
    <message>
        <source>The built-in subtitle is fully loaded!</source>
        <translation>¡Se ha alcanzado el máximo de subtítulos integrados!</translation>
    </message>
    <message>
        <source>External subtitle is fully loaded!</source>
        <translation>¡Se ha alcanzado el máximo de subtítulos externos!</translation>
    </message>
    <message>
        <source>External picture subtitle is not supported!</source>
        <translation>¡No se admiten subtítulos de imagen externos!</translation>
    </message>
</context>
<context>
    <name>CUxSubscribeDialog</name>
    <message>
        <source>Subscribe Urls</source>
        <translation>Suscribirse a URL</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analizar</translation>
    </message>
</context>
<context>
    <name>CUxTimeEdit</name>
    <message>
        <source>Current Time</source>
        <translation>Hora actual</translation>
    </message>
</context>
<context>
    <name>CUxTracksListBox</name>
    <message>
        <source>Must choose at lest one track!</source>
        <translation>¡Debe elegir al menos una pista!</translation>
    </message>
    <message>
        <source>The chosen track has been beyond the number limit!</source>
        <translation>¡Se ha superado el número máximo de pistas!</translation>
    </message>
    <message>
        <source>The chosen embedded subtitle has been beyond the number limit!</source>
        <translation>¡Se ha superado el número máximo de subtítulos integrados!</translation>
    </message>
    <message>
        <source>The chosen external subtitle has been beyond the number limit!</source>
        <translation>¡Se ha superado el número máximo de subtítulos externos!</translation>
    </message>
    <message>
        <source>Can not choose an unknown track!</source>
        <translation>¡No se puede elegir una pista desconocida!</translation>
    </message>
    <message>
        <source>Not support the external picture subtitle!</source>
        <translation>¡No se admiten subtítulos de imagen externos!</translation>
    </message>
    <message>
        <source>Cannot switch to unselected item!</source>
        <translation>¡No se puede cambiar a un elemento no seleccionado!</translation>
    </message>
</context>
<context>
    <name>CUxUpdate</name>
    <message>
        <source>Canceling check update</source>
        <translation>Cancelando la búsqueda de actualizaciones</translation>
    </message>
    <message>
        <source>Check failed!</source>
        <translation>¡Error en la comprobación!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Actualizar ahora</translation>
    </message>
</context>
<context>
    <name>CYtbFirstLevelItem</name>
    <message>
        <source>[PRIVATE]</source>
        <translation>[PRIVADO]</translation>
    </message>
    <message>
        <source>[INVALID]</source>
        <translation>[NO VÁLIDO]</translation>
    </message>
</context>
<context>
    <name>CYtbSecVideoLinkItem</name>
    <message>
        <source>loading...</source>
        <translation>cargando...</translation>
    </message>
</context>
<context>
    <name>CYtbVideoInfoItem</name>
    <message>
        <source>Quality: %1 (%2)</source>
        <translation>Calidad: %1 (%2)</translation>
    </message>
    <message>
        <source>Quality: %1</source>
        <translation>Calidad: %1</translation>
    </message>
    <message>
        <source>Extension: %1</source>
        <translation>Extensión: %1</translation>
    </message>
    <message>
        <source>Frame Rate: %1</source>
        <translation>Velocidad de fotogramas: %1</translation>
    </message>
    <message>
        <source>Bit Rate: %1</source>
        <translation>Tasa de bits: %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Tamaño: %1</translation>
    </message>
</context>
<context>
    <name>DownloaderForm</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Add Url</source>
        <translation>Añadir URL</translation>
    </message>
    <message>
        <source>Add Music</source>
        <translation>Añadir música</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Remove Finished</source>
        <translation>Quitar completadas</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>My YouTube playlist</source>
        <translation>Mi lista de YouTube</translation>
    </message>
    <message>
        <source>Supported online video websites</source>
        <translation>Sitios de vídeo compatibles</translation>
    </message>
    <message>
        <source>Step 1. Click </source>
        <translation>Paso 1. Haga clic en </translation>
    </message>
    <message>
        <source>to add Video by url.</source>
        <translation>para añadir un vídeo por URL.</translation>
    </message>
    <message>
        <source>Step2.Check and make setting for the added video files.</source>
        <translation>Paso 2. Revise y configure los vídeos añadidos.</translation>
    </message>
    <message>
        <source>Additional Tools:</source>
        <translation>Otras herramientas:</translation>
    </message>
    <message>
        <source>Marbleton:</source>
        <translation>Marbleton:</translation>
    </message>
    <message>
        <source>Convert and process your video to mp3.</source>
        <translation>Convierta y procese sus vídeos a mp3.</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Descargar ahora</translation>
    </message>
    <message>
        <source>Drovik:</source>
        <translation>Drovik:</translation>
    </message>
    <message>
        <source>Transfer video &amp; music between computer and iPhone.</source>
        <translation>Transfiera vídeos y música entre el equipo y el iPhone.</translation>
    </message>
    <message>
        <source>For private and Watch Later lists</source>
        <translation>Para listas privadas y Ver más tarde</translation>
    </message>
    <message>
        <source>My YouTube Account</source>
        <translation>Mi cuenta de YouTube</translation>
    </message>
    <message>
        <source>Log in to download</source>
        <translation>Inicie sesión para descargar</translation>
    </message>
    <message>
        <source>Subscribe Urls</source>
        <translation>Suscribirse a URL</translation>
    </message>
    <message>
        <source>Output Folder: </source>
        <translation>Carpeta de salida: </translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>600+website</source>
        <translation>600+ sitios</translation>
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
        <translation>Volver al inicio</translation>
    </message>
    <message>
        <source>Add video</source>
        <translation>Añadir vídeo</translation>
    </message>
    <message>
        <source>Clean all</source>
        <translation>Vaciar todo</translation>
    </message>
    <message>
        <source>Remove finished downloads</source>
        <translation>Quitar las descargas completadas</translation>
    </message>
    <message>
        <source>Check for Upgrade</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Info!</source>
        <translation>¡Información!</translation>
    </message>
    <message>
        <source>There is no files available to download.</source>
        <translation>No hay archivos disponibles para descargar.</translation>
    </message>
    <message>
        <source>you can click the button &apos;Add&apos; to add some files.</source>
        <translation>Puede hacer clic en el botón «Añadir» para añadir archivos.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>The media file is being downloaded.</source>
        <translation>El archivo multimedia se está descargando.</translation>
    </message>
    <message>
        <source>Do you really want to end the current download?</source>
        <translation>¿Seguro que desea finalizar la descarga actual?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Do you still want to end the download and clear the list?</source>
        <translation>¿Desea finalizar la descarga y vaciar la lista de todos modos?</translation>
    </message>
    <message>
        <source>Failed to download the files below</source>
        <translation>No se pudieron descargar los siguientes archivos</translation>
    </message>
    <message>
        <source>Something wrong with the download line, it may be the network problem or the chosen media track no longer exists on the website. Please check and try it one more time.</source>
        <translation>Se ha producido un error en la descarga. Puede deberse a un problema de red o a que la pista elegida ya no existe en el sitio web. Compruébelo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>There&apos;re more than %1 downloading tasks!</source>
        <translation>¡Hay más de %1 descargas en curso!</translation>
    </message>
    <message>
        <source>We will try add as many tasks as possible, or clear the completed tasks and then add new ones.</source>
        <translation>Se añadirán tantas tareas como sea posible; también puede quitar las tareas completadas y luego añadir otras nuevas.</translation>
    </message>
    <message>
        <source>Clean Completed And Add</source>
        <translation>Quitar completadas y añadir</translation>
    </message>
    <message>
        <source>Add directly</source>
        <translation>Añadir directamente</translation>
    </message>
    <message>
        <source>Connections Conflicted</source>
        <translation>Conflicto de enlaces</translation>
    </message>
    <message>
        <source>You can only choose to add live connections file or non live connections.</source>
        <translation>Solo puede añadir enlaces en directo o enlaces que no sean en directo, no ambos.</translation>
    </message>
    <message>
        <source>which one would you want to add?</source>
        <translation>¿Cuáles desea añadir?</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>En directo</translation>
    </message>
    <message>
        <source>Non Live</source>
        <translation>No en directo</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Seleccionar carpeta de salida</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Alerta</translation>
    </message>
    <message>
        <source>This video was not successfully loaded.</source>
        <translation>No se pudo cargar este vídeo.</translation>
    </message>
    <message>
        <source>%1 — no space left on the drive</source>
        <translation>%1 — no queda espacio en la unidad</translation>
    </message>
    <message>
        <source>%1 — the output folder is read-only</source>
        <translation>%1 — la carpeta de salida es de solo lectura</translation>
    </message>
    <message>
        <source>%1 — the output folder is missing</source>
        <translation>%1 — falta la carpeta de salida</translation>
    </message>
    <message>
        <source>%1 — no permission to write to the output folder</source>
        <translation>%1 — sin permiso para escribir en la carpeta de salida</translation>
    </message>
    <message>
        <source>%1 — the settings folder is read-only</source>
        <translation>%1 — la carpeta de ajustes es de solo lectura</translation>
    </message>
    <message>
        <source>%1 — the settings folder is missing</source>
        <translation>%1 — falta la carpeta de ajustes</translation>
    </message>
    <message>
        <source>%1 — no permission to write to the settings folder</source>
        <translation>%1 — sin permiso para escribir en la carpeta de ajustes</translation>
    </message>
    <message>
        <source>%1 — no space left on the settings folder&apos;s drive</source>
        <translation>%1 — no queda espacio en la unidad de la carpeta de ajustes</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: it is missing</source>
        <translation>%1 — no se pudo iniciar el motor de descarga: no se encuentra</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: no permission to run it</source>
        <translation>%1 — no se pudo iniciar el motor de descarga: no hay permiso para ejecutarlo</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: it is not a program this computer can run</source>
        <translation>%1 — no se pudo iniciar el motor de descarga: no es un programa que este equipo pueda ejecutar</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started</source>
        <translation>%1 — no se pudo iniciar el motor de descarga</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length under a minute, in seconds.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 — the file is incomplete: it ends at %2 of %3</source>
        <translation>%1 — el archivo está incompleto: termina en %2 de %3</translation>
    </message>
    <message>
        <source>%1 — the file is incomplete</source>
        <translation>%1 — el archivo está incompleto</translation>
    </message>
    <message>
        <source>%1 — the file is damaged and cannot be read</source>
        <translation>%1 — el archivo está dañado y no se puede leer</translation>
    </message>
    <message>
        <source>%1 — a part of the video is missing on the site</source>
        <translation>%1 — falta una parte del vídeo en el sitio web</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: it is missing</source>
        <translation>%1 — no se pudo iniciar ffmpeg, que une y convierte los archivos: no se encuentra</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: no permission to run it</source>
        <translation>%1 — no se pudo iniciar ffmpeg, que une y convierte los archivos: no hay permiso para ejecutarlo</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: it is not a program this computer can run</source>
        <translation>%1 — no se pudo iniciar ffmpeg, que une y convierte los archivos: no es un programa que este equipo pueda ejecutar</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started</source>
        <translation>%1 — no se pudo iniciar ffmpeg, que une y convierte los archivos</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is missing</source>
        <translation>%1 — no se pudo iniciar tarnwick-exec, el programa auxiliar que inicia el motor de descarga: no se encuentra</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: no permission to run it</source>
        <translation>%1 — no se pudo iniciar tarnwick-exec, el programa auxiliar que inicia el motor de descarga: no hay permiso para ejecutarlo</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is not a program this computer can run</source>
        <translation>%1 — no se pudo iniciar tarnwick-exec, el programa auxiliar que inicia el motor de descarga: no es un programa que este equipo pueda ejecutar</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started</source>
        <translation>%1 — no se pudo iniciar tarnwick-exec, el programa auxiliar que inicia el motor de descarga</translation>
    </message>
    <message>
        <source>Each file above names what went wrong on this computer. Please put that right, then download the files again.</source>
        <translation>Cada archivo de arriba indica qué falla en este equipo. Corríjalo y vuelva a descargar los archivos.</translation>
    </message>
    <message>
        <source>Each file above names what went wrong. Where a part of a video is missing on the site, downloading it again now will not bring it back: please try again later or choose another format.</source>
        <translation>Cada archivo de arriba indica qué ha fallado. Si falta una parte del vídeo en el sitio web, volver a descargarlo ahora no la recuperará: inténtelo de nuevo más tarde o elija otro formato.</translation>
    </message>
    <message>
        <source>%1 — the video is no longer on the page</source>
        <translation>%1 — el vídeo ya no está en la página</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed: %2</source>
        <translation>%1 — no se pudieron unir la imagen y el sonido: %2</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed</source>
        <translation>%1 — no se pudieron unir la imagen y el sonido</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed: %2</source>
        <translation>%1 — no se pudo crear el MP3: %2</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed</source>
        <translation>%1 — no se pudo crear el MP3</translation>
    </message>
    <message>
        <source>%1 — adding the metadata failed: %2</source>
        <translation>%1 — no se pudieron añadir los metadatos: %2</translation>
    </message>
    <message>
        <source>%1 — adding the metadata failed</source>
        <translation>%1 — no se pudieron añadir los metadatos</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail failed: %2</source>
        <translation>%1 — no se pudo añadir la miniatura: %2</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail failed</source>
        <translation>%1 — no se pudo añadir la miniatura</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles failed: %2</source>
        <translation>%1 — no se pudieron añadir los subtítulos: %2</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles failed</source>
        <translation>%1 — no se pudieron añadir los subtítulos</translation>
    </message>
    <message>
        <source>%1 — a step after the download failed: %2</source>
        <translation>%1 — falló un paso posterior a la descarga: %2</translation>
    </message>
    <message>
        <source>%1 — a step after the download failed</source>
        <translation>%1 — falló un paso posterior a la descarga</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed: the site&apos;s file is damaged</source>
        <translation>%1 — no se pudieron unir la imagen y el sonido: el archivo del sitio web está dañado</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed: the site&apos;s file is damaged</source>
        <translation>%1 — no se pudo crear el MP3: el archivo del sitio web está dañado</translation>
    </message>
    <message>
        <source>Each file above names what went wrong.</source>
        <translation>Cada archivo de arriba indica qué ha fallado.</translation>
    </message>
    <message>
        <source>Where it went wrong on this computer, please put that right, then download again.</source>
        <translation>Si el fallo está en este equipo, corríjalo y vuelva a descargar.</translation>
    </message>
    <message>
        <source>Where a part is missing on the site, please try again later or choose another format.</source>
        <translation>Si falta una parte en el sitio web, inténtelo más tarde o elija otro formato.</translation>
    </message>
    <message>
        <source>Where a video is no longer on the page, please analyse the page again to see what it lists now.</source>
        <translation>Si un vídeo ya no está en la página, vuelva a analizar la página para ver qué muestra ahora.</translation>
    </message>
    <message>
        <source>Where a step after the download failed, please choose another format: this one fails the same way again.</source>
        <translation>Si falló un paso posterior a la descarga, elija otro formato: con este volverá a fallar igual.</translation>
    </message>
    <message>
        <source>Where no cause is named, or a file came incomplete or damaged, please check the network and try again.</source>
        <translation>Si no se indica ninguna causa, o un archivo llegó incompleto o dañado, compruebe la red e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>%1 — the downloader stopped unexpectedly</source>
        <translation>%1 — el motor de descarga se detuvo inesperadamente</translation>
    </message>
    <message>
        <source>Where the downloader stopped unexpectedly, please try again.</source>
        <translation>Si el motor de descarga se detuvo inesperadamente, inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound was interrupted</source>
        <translation>%1 — se interrumpió la unión de la imagen y el sonido</translation>
    </message>
    <message>
        <source>%1 — making the MP3 was interrupted</source>
        <translation>%1 — se interrumpió la creación del MP3</translation>
    </message>
    <message>
        <source>%1 — adding the metadata was interrupted</source>
        <translation>%1 — se interrumpió la adición de los metadatos</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail was interrupted</source>
        <translation>%1 — se interrumpió la adición de la miniatura</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles was interrupted</source>
        <translation>%1 — se interrumpió la adición de los subtítulos</translation>
    </message>
    <message>
        <source>%1 — a step after the download was interrupted</source>
        <translation>%1 — se interrumpió un paso posterior a la descarga</translation>
    </message>
    <message>
        <source>Where a step after the download was interrupted, please download the file again.</source>
        <translation>Si se interrumpió un paso posterior a la descarga, descargue el archivo de nuevo.</translation>
    </message>
    <message>
        <source>%1 — the page changed since it was analysed: analyse it again</source>
        <translation>%1 — la página cambió desde que se analizó: vuelva a analizarla</translation>
    </message>
    <message>
        <source>Where the page changed since it was analysed, please analyse it again and choose the video there.</source>
        <translation>Si una página cambió desde que se analizó, vuelva a analizarla y elija allí el vídeo.</translation>
    </message>
    <message>
        <source>%1 — the page is no longer on the site</source>
        <translation>%1 — la página ya no está en el sitio web</translation>
    </message>
    <message>
        <source>%1 — the file on the site is not shown to be the one this download began with: analyse its page again</source>
        <translation>%1 — no consta que el archivo del sitio sea el de la descarga iniciada: vuelva a analizar su página</translation>
    </message>
    <message>
        <source>Where a page is no longer on the site, please check its address in a web browser; what came of its video is kept.</source>
        <translation>Si una página ya no está en el sitio web, compruebe su dirección en un navegador; lo que ya se descargó de su vídeo se conserva.</translation>
    </message>
    <message>
        <source>Where a file on the site is not shown to be the one its download began with, please analyse its page again and download it from there; what came of it is kept.</source>
        <translation>Si no consta que un archivo del sitio sea el de la descarga iniciada, vuelva a analizar su página y descárguelo desde allí; lo que ya llegó se conserva.</translation>
    </message>
</context>
<context>
    <name>DownloadingStore</name>
    <message>
        <source>The list of unfinished downloads could not be read whole. Downloads that came back from it: %1. The list as it was is kept at %2.</source>
        <translation>La lista de descargas sin terminar no se pudo leer entera. Descargas recuperadas de ella: %1. La lista tal como estaba se guarda en %2.</translation>
    </message>
</context>
<context>
    <name>DownloadingWriter</name>
    <message>
        <source>Could not save the details of new downloads in %1: %2. The downloads themselves are kept in the list of unfinished downloads.</source>
        <translation>No se pudieron guardar los detalles de las nuevas descargas en %1: %2. Las descargas en sí se conservan en la lista de descargas sin terminar.</translation>
    </message>
</context>
<context>
    <name>ErrorDialog</name>
    <message>
        <source>Error!</source>
        <translation>¡Error!</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>Copiar archivo</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Tip:</source>
        <translation>Consejo:</translation>
    </message>
    <message>
        <source>Open Mailbox</source>
        <translation>Abrir correo</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Tarnwick didn&apos;t work properly, files below contains the error infomation.Please send the files to our Support Team. Your help will make our product better, Thank you!</source>
        <translation>Tarnwick no ha funcionado correctamente. Los archivos siguientes contienen la información del error. Envíelos a nuestro equipo de soporte. Su ayuda nos permite mejorar el producto. ¡Gracias!</translation>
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
        <translation>1. Envíe los archivos a </translation>
    </message>
    <message>
        <source>2. You can push the button &amp;quot;Open Mailbox&amp;quot; to open your mail client on this computer, if you don&apos;t have a mail client, please send the files manually.</source>
        <translation>2. Pulse el botón «Abrir correo» para abrir el cliente de correo de este equipo. Si no tiene ninguno, envíe los archivos manualmente.</translation>
    </message>
    <message>
        <source>Tips: please add attachment %1%2%3to us.</source>
        <translation>Consejo: adjunte %1%2%3a su mensaje.</translation>
    </message>
    <message>
        <source>Program didn&apos;t work properly</source>
        <translation>El programa no ha funcionado correctamente</translation>
    </message>
</context>
<context>
    <name>FileListDialog</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Failed to download the files below</source>
        <translation>No se pudieron descargar los siguientes archivos</translation>
    </message>
    <message>
        <source>Encrypted video can&apos;t be converted, but you can still convert other videos.</source>
        <translation>Los vídeos cifrados no se pueden convertir, pero sí los demás vídeos.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
</context>
<context>
    <name>LoadingWidget</name>
    <message>
        <source>Stop
Analyzing</source>
        <translation>Detener
análisis</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quenmark - Downloader</source>
        <translation>Quenmark - Descargador</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Check Update</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Changing Language</source>
        <translation>Cambio de idioma</translation>
    </message>
    <message>
        <source>Program will restart after changing language, If you are sure to change, please click &quot;Continue&quot; button.</source>
        <translation>El programa se reiniciará tras cambiar el idioma. Si está seguro, haga clic en «Continuar».</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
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
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Job has been completed. The computer will be shut down after &lt;span style=&quot;color:#ff0000&quot;&gt;%1&lt;/span&gt; sec.</source>
        <translation>Trabajo completado. El equipo se apagará en &lt;span style=&quot;color:#ff0000&quot;&gt;%1&lt;/span&gt; s.</translation>
    </message>
</context>
<context>
    <name>PNLabel</name>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Automatic shutdown</source>
        <translation>Apagado automático</translation>
    </message>
    <message>
        <source>Shutdown Now</source>
        <translation>Apagar ahora</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>File Format:</source>
        <translation>Formato de archivo:</translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation>Códec de vídeo:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Velocidad de fotogramas:</translation>
    </message>
    <message>
        <source>Same as Source</source>
        <translation>Igual que el origen</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>Códec de audio:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Frecuencia de muestreo:</translation>
    </message>
    <message>
        <source>Audio BitRate:</source>
        <translation>Tasa de bits de audio:</translation>
    </message>
    <message>
        <source>Highest Resolution</source>
        <translation>Resolución máxima</translation>
    </message>
</context>
<context>
    <name>SettingDialog_Downloader</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Changing Language</source>
        <translation>Cambio de idioma</translation>
    </message>
    <message>
        <source>Program will restart after changing language, If you are sure to change, please click &quot;Continue&quot; button.</source>
        <translation>El programa se reiniciará tras cambiar el idioma. Si está seguro, haga clic en «Continuar».</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Seleccionar carpeta de salida</translation>
    </message>
</context>
<context>
    <name>SettingPage_Downloader</name>
    <message>
        <source>language:   </source>
        <translation>Idioma:   </translation>
    </message>
    <message>
        <source>Open the output folder when the job is completed.</source>
        <translation>Abrir la carpeta de salida al terminar la tarea.</translation>
    </message>
    <message>
        <source>Shut down computer when the job is completed.</source>
        <translation>Apagar el equipo al terminar la tarea.</translation>
    </message>
    <message>
        <source>Notify me when new version is available.</source>
        <translation>Avisarme cuando haya una nueva versión.</translation>
    </message>
    <message>
        <source>Analyse downloaded items in subscriptions whose file is gone</source>
        <translation>Analizar elementos descargados de las suscripciones cuyo archivo ya no existe</translation>
    </message>
    <message>
        <source>Analyse downloaded items in subscriptions whose file is still on disk</source>
        <translation>Analizar elementos descargados de las suscripciones cuyo archivo aún existe</translation>
    </message>
    <message>
        <source>Output Folder:   </source>
        <translation>Carpeta de salida:   </translation>
    </message>
    <message>
        <source>Default Movie Format:   </source>
        <translation>Formato predeterminado:   </translation>
    </message>
    <message>
        <source>Default Resolution:   </source>
        <translation>Resolución predeterminada:   </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Servidor proxy:</translation>
    </message>
    <message>
        <source>Proxy Port:</source>
        <translation>Puerto proxy:</translation>
    </message>
    <message>
        <source>Enable Proxy</source>
        <translation>Activar proxy</translation>
    </message>
</context>
<context>
    <name>UrlAnalyserDialog</name>
    <message>
        <source>Video URL: </source>
        <translation>URL del vídeo: </translation>
    </message>
    <message>
        <source>My watch later playlist</source>
        <translation>Mi lista Ver más tarde</translation>
    </message>
    <message>
        <source>My YouTube playlist</source>
        <translation>Mi lista de YouTube</translation>
    </message>
    <message>
        <source>Analyse</source>
        <translation>Analizar</translation>
    </message>
    <message>
        <source>Download the playlist if the URL refers to a video and a playlist</source>
        <translation>Descargar la lista si la URL remite a un vídeo y a una lista de reproducción</translation>
    </message>
    <message>
        <source>Step 1. Open browser to get the video URL.</source>
        <translation>Paso 1. Copie la URL del vídeo en el navegador.</translation>
    </message>
    <message>
        <source>Step 2. Click Paste URL &amp; Analyze button.</source>
        <translation>Paso 2. Haga clic en «Pegar URL y analizar».</translation>
    </message>
    <message>
        <source>Step 3. Choose output resolution and format,then hit &quot;Download&quot;.</source>
        <translation>Paso 3. Elija la resolución y el formato, y pulse «Descargar».</translation>
    </message>
    <message>
        <source>My Social Media Account</source>
        <translation>Mi cuenta de redes sociales</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>TIP:If your input is a live video, you can continue to set Start Time,Duration and record.</source>
        <translation>CONSEJO: si se trata de un vídeo en directo, puede definir la hora de inicio y la duración, y grabarlo.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Audio Language:</source>
        <translation>Idioma del audio:</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Subtítulos</translation>
    </message>
    <message>
        <source> Searching subtitle...</source>
        <translation> Buscando subtítulos...</translation>
    </message>
    <message>
        <source>Subtitles:</source>
        <translation>Subtítulos:</translation>
    </message>
    <message>
        <source>Cannot find any subtitle.</source>
        <translation>No se encontraron subtítulos.</translation>
    </message>
    <message>
        <source>This video has been downloaded,you can open folder to find the video or analyse to redownload.</source>
        <translation>Este vídeo ya se ha descargado. Abra la carpeta para encontrarlo o analícelo para volver a descargarlo.</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>not get media data.</source>
        <translation>No se obtuvieron datos multimedia.</translation>
    </message>
    <message>
        <source>This video link is being analyzed.</source>
        <translation>Se está analizando este enlace de vídeo.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Download Full Playlist</source>
        <translation>Descargar toda la lista</translation>
    </message>
    <message>
        <source>there is invaild url</source>
        <translation>Hay una URL no válida</translation>
    </message>
    <message>
        <source>Apply Change to All</source>
        <translation>Aplicar a todos</translation>
    </message>
    <message>
        <source>Download Selected Videoes</source>
        <translation>Descargar selección</translation>
    </message>
    <message>
        <source>No subtitle</source>
        <translation>Sin subtítulos</translation>
    </message>
    <message>
        <source>Download Selected Videos</source>
        <translation>Descargar vídeos seleccionados</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Deteniendo</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>Inicializando</translation>
    </message>
    <message>
        <source>Analysis Failed</source>
        <translation>Error de análisis</translation>
    </message>
    <message>
        <source>Would you like to analyze again?</source>
        <translation>¿Desea volver a analizar?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>%1&apos;s playlist</source>
        <translation>Lista de %1</translation>
    </message>
    <message>
        <source>Incorrect account / password or authentication error!(logining on the website may solve the authentication error)!</source>
        <translation>¡Cuenta o contraseña incorrecta, o error de autenticación! (Iniciar sesión en el sitio web puede resolver el error de autenticación.)</translation>
    </message>
    <message>
        <source>This video is private. If your account has authority to watch, please login.</source>
        <translation>Este vídeo es privado. Si su cuenta tiene permiso para verlo, inicie sesión.</translation>
    </message>
    <message>
        <source>This playlist is private. If your account has authority to watch, please login.</source>
        <translation>Esta lista es privada. Si su cuenta tiene permiso para verla, inicie sesión.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>There is an invalid url in the list.</source>
        <translation>Hay una URL no válida en la lista.</translation>
    </message>
    <message>
        <source>There are %1 invalid urls in the list.</source>
        <translation>Hay %1 URL no válidas en la lista.</translation>
    </message>
    <message>
        <source>The analyzed item is a live video.</source>
        <translation>El elemento analizado es un vídeo en directo.</translation>
    </message>
    <message>
        <source>The analysis result will change to video mode.</source>
        <translation>El resultado del análisis pasará al modo vídeo.</translation>
    </message>
    <message>
        <source>%1 &apos;s %2 watch later playlist</source>
        <translation>Ver más tarde (%2) de %1</translation>
    </message>
    <message>
        <source>%1&apos;s %2 watch later playlist</source>
        <translation>Ver más tarde (%2) de %1</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Consejos</translation>
    </message>
    <message>
        <source>No video/audio is selected. Would you like to continue to quit?</source>
        <translation>No hay vídeo ni audio seleccionado. ¿Desea salir de todos modos?</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>This video analyse failed,click &apos;analyse&apos; to redownload.</source>
        <translation>El análisis de este vídeo ha fallado. Haga clic en «Analizar» para volver a descargarlo.</translation>
    </message>
    <message>
        <source>This video has been downloaded before,but not found, clicked &apos;analyse&apos; to redownload.</source>
        <translation>Este vídeo ya se descargó, pero no se encuentra. Haga clic en «Analizar» para volver a descargarlo.</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Mostrar todo</translation>
    </message>
    <message>
        <source>Searching subtitle...</source>
        <translation>Buscando subtítulos...</translation>
    </message>
    <message>
        <source>/support/youtube-downloader-troubleshooting.html</source>
        <translation>/support/youtube-downloader-troubleshooting.html</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Paste URL &amp; Analyse</source>
        <translation>Pegar URL y analizar</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Suscribirse</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>VideoPlay</name>
    <message>
        <source>DVD playback error or media file is too short.</source>
        <translation>Error de reproducción del DVD o archivo multimedia demasiado corto.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>YoutubeAccount</name>
    <message>
        <source>Account:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>YouTube Account</source>
        <translation>Cuenta de YouTube</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>Introduzca la contraseña</translation>
    </message>
    <message>
        <source>Remember the password</source>
        <translation>Recordar contraseña</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>Analizar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>YoutubePrivate</name>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>No válido</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Vídeos</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Updating the URL analysis engine is needed if you want to download the latest videos from YouTube or other video sites. Please wait until the update finished.</source>
        <translation>Para descargar los vídeos más recientes de YouTube u otros sitios de vídeo, es necesario actualizar el motor de análisis de URL. Espere hasta que termine la actualización.</translation>
    </message>
    <message>
        <source>Program update is needed for the new downloader engine. Please click &quot;Update&quot; to download the newest version or you can click &quot;Continue&quot; to work with the current engine.</source>
        <translation>El nuevo motor de descarga requiere actualizar el programa. Haga clic en «Actualizar» para descargar la versión más reciente o en «Continuar» para seguir con el motor actual.</translation>
    </message>
</context>
<context>
    <name>checkUpdate</name>
    <message>
        <source>Checking for updates</source>
        <translation>Buscando actualizaciones</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>livevideoform</name>
    <message>
        <source>Select output format</source>
        <translation>Elegir formato de salida</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>Hora de inicio:</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>Hora actual</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Duración:</translation>
    </message>
</context>
<context>
    <name>mediadlitemform</name>
    <message>
        <source>Select output format</source>
        <translation>Elegir formato de salida</translation>
    </message>
</context>
</TS>
