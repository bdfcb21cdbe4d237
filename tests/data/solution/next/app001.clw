   MEMBER('app.clw')

   MAP
   END

VentanaPrincipal PROCEDURE

  CODE
  DO Salir
  RETURN
