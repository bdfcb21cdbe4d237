                     MEMBER('app.clw')                   ! This is a MEMBER module

                     MAP
                       INCLUDE('APP001.INC'),ONCE        !Local module procedure declarations
                     END


!!! <summary>
!!! Generated from procedure template - Window
!!! Lista de clientes
!!! </summary>
VerClientes PROCEDURE

Cantidad             LONG                                  !
Window               WINDOW('Clientes'),AT(,,300,160),GRAY
                       BUTTON('Cerrar'),AT(200,120,50,14),USE(?Cerrar)
                     END

  CODE
  OPEN(Window)
  Cantidad = RECORDS(CLIENTES)
  ACCEPT
    CASE ACCEPTED()
    OF ?Cerrar
      POST(EVENT:CloseWindow)
    END
  END
  CLOSE(Window)
  RETURN Cantidad
