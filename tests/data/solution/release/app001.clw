   MEMBER('app.clw')

   MAP
   END

VentanaPrincipal PROCEDURE

  CODE
  RETURN
